/*
 * Drives the analytics singleton through a real engine and reads back what it appended to the
 * events file in a temporary folder. Each test builds its engine first, with or without a data
 * folder, and only then asks for the singleton and logs events or user properties. The checks look
 * at two outputs side by side: the lines of the file and the captured log.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/sdk/FirebaseAnalytics.hpp"
#include "platform/services/PlatformServices.hpp"
#include "tests/support/TempDir.hpp"

namespace {

class FirebaseAnalyticsTest : public ::testing::Test {
 protected:
  // Without a data folder the setting keeps its default. File() still points into the temporary
  // folder, which is where the test for nothing written looks.
  std::unique_ptr<Engine> MakeEngine(bool withDataDir) {
    EngineSettings settings;
    if (withDataDir) settings.dataDir = data.path();
    return MakePlatformEngine(settings);
  }
  std::filesystem::path File() const { return data.path() / Firebase::Analytics::kEventsFile; }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::ifstream in(File());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  TempDir data;
  LogCapture log;
};

TEST_F(FirebaseAnalyticsTest, EachCallIsOneLineKeepingParameterOrderAndKind) {
  auto engine = MakeEngine(true);
  Firebase::Analytics& sdk = Firebase::Analytics::Instance();
  // The count is 2^53 + 1, which a double cannot hold: it would round to 9007199254740992. Finding
  // the last digit intact in the file shows that integers are not written by way of a double.
  sdk.LogEvent("ad_Impression", {{"ad_platform", std::string("Mediation")},
                                 {"value", 0.0125},
                                 {"count", std::int64_t{9007199254740993}},
                                 {"currency", std::string("USD")}});
  sdk.SetUserProperty("days_playing", "3");
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(std::regex_match(
      lines[0], std::regex(R"(\{"event":"ad_Impression","parameters":\{"ad_platform":"Mediation",)"
                           R"("value":0\.0125,"count":9007199254740993,"currency":"USD"\},)"
                           R"("time":[0-9.e+]+\})")))
      << lines[0];
  EXPECT_TRUE(std::regex_match(
      lines[1], std::regex(R"(\{"userProperty":"days_playing","value":"3","time":[0-9.e+]+\})")))
      << lines[1];
  EXPECT_TRUE(log.Lines().empty()) << log.Joined();
}

TEST_F(FirebaseAnalyticsTest, InvalidUtf8InATextIsReplacedNotLost) {
  auto engine = MakeEngine(true);
  // The byte FF never occurs in valid UTF-8. EF BF BD, expected in its place, is the encoding of
  // the replacement character U+FFFD.
  Firebase::Analytics::Instance().LogEvent("ads_reward_fail", {{"errormsg", "bad \xff"}});
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"errormsg\":\"bad \xEF\xBF\xBD\""), std::string::npos) << lines[0];
}

TEST_F(FirebaseAnalyticsTest, WithoutADataFolderNothingIsWritten) {
  auto engine = MakeEngine(false);
  Firebase::Analytics::Instance().LogEvent("level_start");
  Firebase::Analytics::Instance().SetUserProperty("level_reach", "1");
  EXPECT_FALSE(std::filesystem::exists(File()));
  EXPECT_TRUE(log.Lines().empty()) << log.Joined();
}

TEST_F(FirebaseAnalyticsTest, AFailedWriteIsOneErrorNamingTheCallAndTheFile) {
  auto engine = MakeEngine(true);
  std::filesystem::create_directory(File());  // cannot be opened for appending
  Firebase::Analytics::Instance().LogEvent("level_start", "value", 1.0);
  Firebase::Analytics::Instance().SetUserProperty("level_reach", "1");
  // Both calls fail on the same path, but only the first is reported, so the message names the
  // event and not the user property.
  EXPECT_EQ(
      log.Count("[Firebase Analytics] cannot append event 'level_start' to " + File().string(),
                LogLevel::Error),
      1)
      << log.Joined();
  EXPECT_EQ(log.Lines().size(), 1u) << "the file's later records are dropped quietly";
}

}  // namespace
