/*
 * Drives the analytics start-up against the simulated Firebase service and checks what comes out:
 * the ready flag, the remote values, log lines, stored counters and recorded events. A test writes
 * its answers into the simulation, calls Initialize and then steps the engine, because the fetch
 * completes only as engine time passes. Until it has succeeded the gate stays closed: the remote
 * getters give their defaults and events are not recorded. Tests that loop over cases build a new
 * engine for each one, so that no readiness or value carries over from the case before.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "framework/analytics/AnalyticsManager.hpp"
#include "framework/analytics/FirebaseManager.hpp"
#include "framework/analytics/FirebaseRemoteConfigManager.hpp"
#include "framework/app/GameMessages.hpp"
#include "framework/app/GameUtils.hpp"
#include "platform/sdk/Attribution.hpp"
#include "platform/sdk/Simulation.hpp"
#include "platform/store/Prefs.hpp"
#include "tests/framework/AnalyticsFixture.hpp"

using Korvan::AnalyticsManager;
using Korvan::FirebaseManager;
using Korvan::FirebaseRemoteConfigManager;

namespace {

class FirebaseBootstrapTest : public AnalyticsTest {
 protected:
  // Looked up through the current engine on each call, because tests replace the engine; a
  // reference kept across that would still point into the former one.
  Simulation::Firebase& Sim() { return engine->services().Get<Simulation>().firebase; }
};

TEST_F(FirebaseBootstrapTest, TheGateOpensWithTheFetchAndTheRemoteValuesFollow) {
  int initialised = 0;
  // The bool is added as 0 or 1, so only Initialized messages count. The handler holds a local by
  // reference, which is why the subscription is disposed before the test ends.
  auto subscription = Korvan::GameUtils::AsObservable<Korvan::GameMessages::FirebaseMessage>().Subscribe(
      [&](const Korvan::GameMessages::FirebaseMessage& m) { initialised += m.FirebaseMessageAction == Korvan::FirebaseAction::Initialized; });
  FirebaseManager* firebase = FirebaseManager::Instance();
  firebase->Initialize();
  // Initialize returns before the fetch has completed, so the default is still in force here.
  EXPECT_EQ(FirebaseRemoteConfigManager::interstitialCappingTime(), 0);
  engine->StepSeconds(1);
  EXPECT_TRUE(firebase->IsFirebaseReady());
  EXPECT_EQ(initialised, 1);
  EXPECT_EQ(FirebaseRemoteConfigManager::interstitialCappingTime(), 45) << "what the simulated server answers";
  EXPECT_EQ(FirebaseRemoteConfigManager::levelRateGamePopUp().front(), 5);
  EXPECT_TRUE(log.Has("Firebase dependencyStatus: Available"));
  EXPECT_EQ(Prefs::GetInt("days_played", 0), 1) << "counted while the gate was still closed";
  AnalyticsManager::LogEventLevelStart(1);
  // Only the last event is compared, so events sent during start-up do not matter. The level
  // number is recorded as the string "1".
  EXPECT_EQ(Recorded().back(), R"({"event":"level_start","parameters":{"level":"1"}})");
  subscription.Dispose();
}

TEST_F(FirebaseBootstrapTest, AFailedFetchOrDependencyKeepsTheGateClosedAndTheDefaults) {
  // The first two fields are the simulation's answers, the third a fragment that must occur in
  // exactly one log line. They are raw pointers, so the long string has to outlive the loop.
  struct Case {
    const char* dependencies;
    const char* fetch;
    const char* line;
  };
  const std::string unknown(100000, 'z');  // shown as an excerpt only
  for (const Case& c : {Case{"Available", "failure", "Fetch failed for unknown reason"},
                        Case{"Available", "throttled", "Fetch throttled until "},
                        Case{"UnavailableMissing", "success", "Could not resolve all Firebase dependencies: UnavailableMissing"},
                        Case{unknown.c_str(), "success", "unknown dependency status 'zzzzzzzzzz"}}) {
    // Assignment alone would build the new engine while the former one still lived; the reset
    // makes sure that only one exists at a time.
    engine.reset();
    engine = EngineWithData(data);
    // The answers belong to the new engine's simulation, so they are set after it is built and
    // before Initialize asks for them.
    Sim().dependencies = c.dependencies;
    Sim().fetch = c.fetch;
    LogCapture captured;
    FirebaseManager::Instance()->Initialize();
    engine->StepSeconds(1);
    EXPECT_FALSE(FirebaseManager::Instance()->IsFirebaseReady()) << c.fetch;
    EXPECT_EQ(captured.Count(c.line), 1) << captured.Joined();
    // Comparing with a std::string compares the text, not the addresses. A failed fetch logs a
    // general line besides its specific one; in the dependency cases the fetch itself is set to
    // succeed, so no such line is required.
    if (c.fetch != std::string("success")) {
      EXPECT_EQ(captured.Count("Fetch encountered an error."), 1) << captured.Joined();
    }
    EXPECT_EQ(FirebaseRemoteConfigManager::interstitialCappingTime(), 0);
    AnalyticsManager::LogEventLevelStart(1);
    EXPECT_EQ(captured.Count("LogAnalyticsEvent IsFirebaseReady() = false"), 1);
    for (const auto& line : captured.Lines()) EXPECT_LE(line.text.size(), 300u) << line.text.substr(0, 300);
  }
}

TEST_F(FirebaseBootstrapTest, RateLevelsStopAtTheFirstPieceThatIsNoNumber) {
  // A short piece and one of 1,048,576 characters must be refused alike, the long one without
  // flooding the log.
  for (const std::string& bad : {std::string("x"), std::string(1 << 20, 'y')}) {
    LogCapture captured;
    engine.reset();
    engine = EngineWithData(data);
    Sim().remoteConfig["popup_rate_us_level"] = "5, 10," + bad + ",20";
    FirebaseManager::Instance()->Initialize();
    engine->StepSeconds(1);
    // In "5, 10,x,20" the blank before 10 is accepted, x ends the reading, and the 20 after it is
    // dropped although it is a number.
    EXPECT_EQ(FirebaseRemoteConfigManager::levelRateGamePopUp(), (std::vector<int>{5, 10}));
    EXPECT_EQ(captured.Count("popup_rate_us_level: '" + bad.substr(0, 80)), 1);
    for (const auto& line : captured.Lines()) EXPECT_LE(line.text.size(), 300u) << "an outside value is shown as an excerpt";
  }
}

// The bootstrap's fetch ends between 0.2 and 0.6 s. A second one begun at 0.2 s is still running
// at that moment, so the service reports its latest fetch as pending although the first completed.
TEST_F(FirebaseBootstrapTest, ACompletedFetchWhileAnotherIsUnderWayIsPendingAndKeepsTheGateClosed) {
  LogCapture captured;
  FirebaseManager::Instance()->Initialize();
  engine->StepSeconds(0.2);
  ASSERT_EQ(captured.Count("Fetch completed"), 0) << "the bootstrap's fetch is still under way";
  Firebase::RemoteConfig::DefaultInstance().FetchAsync(0, [](Firebase::FetchStatus) {});
  engine->StepSeconds(0.4);
  EXPECT_EQ(captured.Count("Fetch completed successfully!"), 1) << captured.Joined();
  EXPECT_EQ(captured.Count("Latest Fetch call still pending."), 1) << captured.Joined();
  EXPECT_EQ(captured.Count("Remote data loaded and ready"), 0);
  // Long enough for the second fetch to end as well; its completion belongs to another caller and
  // does not open the gate.
  engine->StepSeconds(1);
  EXPECT_FALSE(FirebaseManager::Instance()->IsFirebaseReady()) << "no retry follows";
  EXPECT_EQ(FirebaseRemoteConfigManager::interstitialCappingTime(), 0);
}

TEST_F(FirebaseBootstrapTest, RemoteNumbersAreWholeIntsOrTheDefaultWithOneError) {
  struct Case {
    std::string text;
    std::optional<int> value;  // nothing: refused
  };
  // Blanks around a number are accepted, but a fraction is refused rather than cut to 3. The
  // limits are tested on both sides: 2147483647 is taken, 2147483648 is not.
  for (const Case& c :
       {Case{"12", 12}, Case{" 7 ", 7}, Case{"-2147483648", INT_MIN}, Case{"2147483647", INT_MAX},
        Case{"1e308", {}}, Case{"nan", {}}, Case{"3.7", {}}, Case{"", {}}, Case{"12s", {}},
        Case{"2147483648", {}}, Case{"-2147483649", {}}, Case{std::string(100000, '9'), {}}}) {
    SCOPED_TRACE(c.text.substr(0, 20));
    LogCapture captured;
    engine.reset();
    engine = EngineWithData(data);
    // The same text goes to two keys with different defaults, 0 and 2, which shows that a refusal
    // falls back to the key's own default and not simply to zero.
    Sim().remoteConfig["ad_capping_time"] = c.text;
    Sim().remoteConfig["inters_start_level"] = c.text;
    FirebaseManager::Instance()->Initialize();
    engine->StepSeconds(1);
    EXPECT_EQ(FirebaseRemoteConfigManager::interstitialCappingTime(), c.value.value_or(0));
    EXPECT_EQ(FirebaseRemoteConfigManager::interstitialStartLevel(), c.value.value_or(2));
    // The fragment has no closing quote, so it matches whether the value was shown whole or cut.
    // For the empty text it is just the key and the opening quote.
    EXPECT_EQ(captured.Count("ad_capping_time: '" + c.text.substr(0, 80), LogLevel::Error),
              c.value ? 0 : 1);
    EXPECT_EQ(captured.Count("inters_start_level: '" + c.text.substr(0, 80), LogLevel::Error),
              c.value ? 0 : 1);
    for (const auto& line : captured.Lines())
      EXPECT_LE(line.text.size(), 300u) << line.text.substr(0, 300);
  }
}

TEST_F(FirebaseBootstrapTest, TheDayIsCountedOnceAndTheImpressionCountersGrowBehindAClosedGate) {
  AnalyticsManager::SetUserPropertyDayPlaying();
  AnalyticsManager::SetUserPropertyDayPlaying();
  EXPECT_EQ(Prefs::GetInt("days_played", 0), 1);
  AnalyticsManager::LogEventImpdauInterPassed();
  AnalyticsManager::LogEventImpdauInterPassed();
  EXPECT_EQ(Prefs::GetInt("impdau_inter_passed", 0), 2);
  // Nothing has called Initialize, so Firebase records no event, while the stored counters and the
  // attribution file below still move.
  EXPECT_TRUE(Recorded().empty());
  // The file holds one event per line. The second line must carry the count after the second call,
  // here as the string "2".
  std::ifstream in(data.path() / Attribution::kEventsFile);
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_NE(second.find(R"("event":"impdau_inter_passed","values":{"ImpdauPassed":"2"})"), std::string::npos) << second;
}

TEST_F(FirebaseBootstrapTest, TheAdvertFunnelNamesAndKinds) {
  auto* firebase = FirebaseManager::Instance();
  // Both flags are set by hand, which opens the gate without a fetch and leaves no start-up events
  // in the list compared below.
  firebase->isLoaded = true;
  firebase->SetIsRemoteConfigReady(true);
  engine->reachability().SetReachable(false);
  AnalyticsManager::LogEventShowReward(0, "ShowHint");
  AnalyticsManager::LogEventImpdauRewardPassed();
  AnalyticsManager::LogEventInterstitialFailToShow("boom");
  AnalyticsManager::LogEventLevelEngage(3, 0);
  AnalyticsManager::LogEventLevelEngagePassed(4);
  // The whole list is compared, so order and JSON kinds count: level_engage sends its level as the
  // string "3", level_engage_passed sends the number 4. A result argument of 0 becomes "lose".
  EXPECT_EQ(Recorded(), (std::vector<std::string>{
      R"({"event":"show_rewarded_ads","parameters":{"has_ads":"No","internet_available":"No","placement":"ShowHint"}})",
      R"({"event":"impdau_reward_passed","parameters":{"ImpdauPassed":1}})",
      R"({"event":"ad_inter_fail","parameters":{"errormsg":"boom"}})",
      R"({"event":"level_engage","parameters":{"level":"3","result":"lose"}})",
      R"({"event":"level_engage_passed","parameters":{"EngageWithLevel":4}})"}));
}

}  // namespace
