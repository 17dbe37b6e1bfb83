/*
 * Sends level events through AnalyticsManager's static calls and compares the lines that the
 * simulated analytics wrote to its events file, in order. Two flags on FirebaseManager decide
 * whether an event gets that far, so a test either opens this gate first or checks that nothing
 * was recorded.
 */
#include <gtest/gtest.h>

#include "framework/analytics/AnalyticsManager.hpp"
#include "framework/analytics/FirebaseManager.hpp"
#include "tests/framework/AnalyticsFixture.hpp"

namespace {

using Korvan::AnalyticsManager;

class AnalyticsManagerTest : public AnalyticsTest {
 protected:
  void OpenGate() {
    auto* firebase = Korvan::FirebaseManager::Instance();
    firebase->isLoaded = true;
    firebase->SetIsRemoteConfigReady(true);
  }
};

TEST_F(AnalyticsManagerTest, APassedLevelStartsAndPassesWithTheSameNumberThenSetsTheReach) {
  OpenGate();
  AnalyticsManager::LogEventLevelStart(5);
  AnalyticsManager::LogEventLevelPassed(5);
  AnalyticsManager::LogEventLevelPassed(12, 87);
  // A pass gives two lines, the event and then the user property, so the reach moves from 5 to 12.
  // Numbers are recorded as strings, and "time" appears only when a second argument was given.
  EXPECT_EQ(Recorded(), (std::vector<std::string>{
                            R"({"event":"level_start","parameters":{"level":"5"}})",
                            R"({"event":"level_passed","parameters":{"level":"5"}})",
                            R"({"userProperty":"level_reach","value":"5"})",
                            R"({"event":"level_passed","parameters":{"level":"12","time":"87"}})",
                            R"({"userProperty":"level_reach","value":"12"})",
                        }));
}

TEST_F(AnalyticsManagerTest, WithTheGateClosedEachLevelEventIsDroppedWithOneLine) {
  AnalyticsManager::LogEventLevelStart(1);
  AnalyticsManager::LogEventLevelPassed(1);
  EXPECT_EQ(log.Count("LogAnalyticsEvent IsFirebaseReady() = false", LogLevel::Info), 2)
      << log.Joined();
  EXPECT_TRUE(Recorded().empty());
}

}  // namespace
