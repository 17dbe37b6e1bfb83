/*
 * Starts the attribution SDK through the manager and reads its answers from the captured log. The
 * simulation's conversionData decides the answer: an object arrives as data, a plain string as an
 * error. Answers are looked for after a step, since they are delivered with the frames.
 */
#include "framework/analytics/AppsFlyerManager.hpp"

#include <gtest/gtest.h>

#include "platform/sdk/Simulation.hpp"
#include "tests/framework/FrameworkFixture.hpp"

namespace {

class AppsFlyerManagerTest : public FrameworkTest {
 protected:
  AppsFlyerManagerTest() {
    engine->services().Get<Simulation>().attribution.conversionData = {{"af_status", "Organic"}};
    manager->devKey = "dev-key";
    manager->appID = "id123";
  }
  // Set before the constructor's body runs, which writes the keys through it.
  Korvan::AppsFlyerManager* manager = Korvan::AppsFlyerManager::Instance();
  LogCapture log;
};

TEST_F(AppsFlyerManagerTest, StartsTheSdkAndLogsTheConversionData) {
  manager->getConversionData = true;
  manager->Initialize();
  EXPECT_EQ(log.Count("Initialize AppsFlyerManager", LogLevel::Info), 1);
  EXPECT_TRUE(Attribution::Instance().Started());
  engine->Step();
  EXPECT_EQ(log.Count(R"([Attribution] didReceiveConversionData: {"af_status":"Organic"})",
                      LogLevel::Info),
            1)
      << log.Joined();

  manager->Initialize();  // no guard: starts again and hears again
  engine->Step();
  // The log is not cleared in between, so 2 is one answer for each start.
  EXPECT_EQ(log.Count("[Attribution] didReceiveConversionData:"), 2);
}

TEST_F(AppsFlyerManagerTest, AFailedConversionIsLoggedWithItsError) {
  engine->services().Get<Simulation>().attribution.conversionData = "timeout";
  manager->getConversionData = true;
  manager->Initialize();
  engine->Step();
  EXPECT_EQ(log.Count("[Attribution] didReceiveConversionDataWithError: timeout"), 1)
      << log.Joined();
}

TEST_F(AppsFlyerManagerTest, WithoutConversionDataNoCallbackRuns) {
  // getConversionData keeps its default: the SDK starts, but the data prepared in the constructor
  // is not reported.
  manager->Initialize();
  engine->StepFrames(3);
  EXPECT_TRUE(Attribution::Instance().Started());
  EXPECT_FALSE(log.Has("[Attribution]")) << log.Joined();
}

}  // namespace
