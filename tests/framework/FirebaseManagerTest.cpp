/*
 * Checks the gate in front of Firebase analytics: the manager passes calls on only when it is
 * loaded and the remote config is ready. The tests set those two flags directly, send one call of
 * each kind, and read back the events file and the log.
 */
#include <gtest/gtest.h>

#include "framework/analytics/FirebaseManager.hpp"
#include "tests/framework/AnalyticsFixture.hpp"

namespace {

constexpr const char* kDropped = "LogAnalyticsEvent IsFirebaseReady() = false";

class FirebaseManagerTest : public AnalyticsTest {
 protected:
  FirebaseManagerTest() { log.Clear(); }  // the singleton's creation line

  // Every gated call once: with parameters, one floating-point parameter, none, user property.
  void SendEachKind() {
    manager->LogAnalyticsEvent("level_start", {{"level", "5"}});
    manager->LogAnalyticsEvent("ad_revenue", "value", 0.25);
    manager->LogAnalyticsEvent("ad_click_banner");
    manager->SetUserProperty("level_reach", "5");
  }

  // Initialised before the constructor body runs, so the creation line is already in the log when
  // the body clears it.
  Korvan::FirebaseManager* manager = Korvan::FirebaseManager::Instance();
};

TEST_F(FirebaseManagerTest, TheGateOpensOnlyWhenLoadedAndTheRemoteConfigIsReady) {
  struct Case {
    bool loaded, remoteReady, open;
  };
  for (const Case& c : {Case{false, false, false}, Case{true, false, false},
                        Case{false, true, false}, Case{true, true, true}}) {
    manager->isLoaded = c.loaded;
    manager->SetIsRemoteConfigReady(c.remoteReady);
    EXPECT_EQ(manager->IsFirebaseReady(), c.open) << c.loaded << c.remoteReady;
  }
}

// Four calls are dropped but a single line is logged, so the other kinds are lost silently. The
// events file is not even created.
TEST_F(FirebaseManagerTest, BeforeReadyEverythingIsDroppedAndOnlyParameterEventsSaySo) {
  manager->isLoaded = true;  // loaded, but the first fetch has not succeeded
  SendEachKind();
  EXPECT_FALSE(std::filesystem::exists(data.path() / Firebase::Analytics::kEventsFile));
  // An ASSERT, because the lines below index into the list and need it to have an entry.
  ASSERT_EQ(log.Lines().size(), 1u) << log.Joined();
  EXPECT_EQ(log.Lines()[0].text, kDropped);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
}

// The floating-point parameter is written as a bare number and the text "5" in quotes, and an
// event without parameters still gets an empty object.
TEST_F(FirebaseManagerTest, OnceReadyEveryKindIsWrittenInOrder) {
  manager->isLoaded = true;
  manager->SetIsRemoteConfigReady(true);
  SendEachKind();
  EXPECT_EQ(Recorded(), (std::vector<std::string>{
                            R"({"event":"level_start","parameters":{"level":"5"}})",
                            R"({"event":"ad_revenue","parameters":{"value":0.25}})",
                            R"({"event":"ad_click_banner","parameters":{}})",
                            R"({"userProperty":"level_reach","value":"5"})",
                        }));
  EXPECT_FALSE(log.Has(kDropped)) << log.Joined();
}

// Calls made behind the closed gate are not queued: after it opens, the file holds the new event
// alone.
TEST_F(FirebaseManagerTest, NothingDroppedIsSentLater) {
  SendEachKind();
  manager->isLoaded = true;
  manager->SetIsRemoteConfigReady(true);
  manager->LogAnalyticsEvent("ad_click_reward");
  EXPECT_EQ(Recorded(),
            (std::vector<std::string>{R"({"event":"ad_click_reward","parameters":{}})"}));
}

}  // namespace
