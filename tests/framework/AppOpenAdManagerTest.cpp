/*
 * Scripts what each advert tier does in the simulated SDK, initialises a manager on the fixture's
 * engine and steps time until loads, shows and closes have run their course. Initialising leads to
 * the first load without a further call, so tier outcomes and switches are set beforehand. Results
 * are read from four places: the manager's own state, the captured log, the advert card and the
 * close callbacks or messages.
 */
#include <gtest/gtest.h>

#include "framework/ads/AppOpenAdManager.hpp"
#include "framework/app/GameMessages.hpp"
#include "framework/app/GameUtils.hpp"
#include "tests/framework/AdvertsFixture.hpp"

using Korvan::Ads::AppOpenAdManager;

namespace {

class AppOpenTest : public AdvertsTest {
 protected:
  // Comes back already initialised; a test that needs other advert settings starts from
  // AppOpenObject() and calls Initialize() itself.
  AppOpenAdManager* Manager() {
    AppOpenAdManager* manager = AppOpenObject();
    manager->Initialize();
    return manager;
  }
  // A reference into the simulation, so assigning to it changes what the SDK answers. Entries
  // stand in tier order: {"fail", "fill", "fill"} refuses unit-1 and fills from unit-2.
  std::array<std::string, 3>& Tiers() { return engine->services().Get<Simulation>().appOpen.tiers; }
};

TEST_F(AppOpenTest, AFailedTierFallsToTheNextAndTheNextLoadStartsAtTierOneAgain) {
  Tiers() = {"fail", "fill", "fill"};
  AppOpenAdManager* manager = Manager();
  // Longer than the 1.5 s used where tier 1 fills, as a refused tier and a second load have to fit
  // in.
  engine->StepSeconds(2.5);
  EXPECT_EQ(log.Count("Failed to load AOA tier 1 - id: unit-1. Reason: No fill."), 1) << log.Joined();
  EXPECT_EQ(log.Count("LoadAppOpenAd App open ad is loaded"), 1);
  ASSERT_TRUE(manager->IsAppOpenAdAvailable());
  int closed = 0;
  EXPECT_TRUE(manager->ShowAppOpenAd([&] { ++closed; }));
  // Nobody presses close here: the card ends by itself within this time, and the callback runs.
  engine->StepSeconds(3.1);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(log.Count("Start request Open App Ads: Tier1- ID:unit-1"), 2) << "the reload after the close";
  // OpenGate() is not called in this test, so the shown advert leaves no analytics event.
  EXPECT_EQ(Events("ad_OnAdDidRecordImpression_aoa").size(), 0u) << "gate closed";
}

TEST_F(AppOpenTest, AllTiersFailingLeavesNoAdvertForTheRun) {
  Tiers() = {"fail", "fail", "fail"};
  AppOpenAdManager* manager = Manager();
  engine->StepSeconds(10);
  // One failure for each tier in ten seconds: after the third there is no second round.
  EXPECT_EQ(log.Count("Failed to load AOA tier"), 3);
  EXPECT_FALSE(manager->IsAppOpenAdAvailable());
  EXPECT_FALSE(manager->ShowAppOpenAd({}));
}

TEST_F(AppOpenTest, AnAdvertOlderThanFourHoursIsNotShown) {
  AppOpenAdManager* manager = Manager();
  engine->StepSeconds(1.5);
  ASSERT_TRUE(manager->IsAppOpenAdAvailable());
  auto* adapter = manager->gameObject().GetComponent<Korvan::Ads::CustomAppOpenAdmob>();
  // Moving the load stamp back by 4 * 3600 = 14400 s ages the advert without stepping four hours
  // of frames.
  adapter->loadTime -= 4 * 3600;
  EXPECT_FALSE(manager->IsAppOpenAdAvailable());
}

TEST_F(AppOpenTest, ComingBackShowsOneUnlessAnotherAdvertOrTheDialogOwnsTheScreen) {
  AppOpenAdManager* manager = Manager();
  engine->StepSeconds(1.5);
  // Marks the coming return as one from another advert, so the same loss and gain of focus that
  // shows a card further down shows none here.
  manager->ResumeFromAds = true;
  engine->application().SetFocus(false);
  engine->application().SetFocus(true);
  engine->Step();
  EXPECT_FALSE(CardUp());
  manager->ResumeFromAds = false;
  int closedMessages = 0;
  auto subscription = Korvan::GameUtils::AsObservable<Korvan::GameMessages::AppOpenAdMessage>().Subscribe(
      [&](const Korvan::GameMessages::AppOpenAdMessage& m) {
        // Adds 1 for CLOSED and 0 for any other state, so messages about other states do not
        // disturb the count.
        closedMessages += m.AppOpenAdState == Korvan::Ads::AppOpenAdState::CLOSED;
      });
  engine->application().SetFocus(false);
  engine->application().SetFocus(true);
  engine->Step();
  EXPECT_TRUE(CardUp());
  EXPECT_TRUE(engine->services().Get<AdvertScreen>().Act("close"));
  engine->Step();
  EXPECT_EQ(closedMessages, 1);
  subscription.Dispose();
}

TEST_F(AppOpenTest, AnAdvertThatFailsToPresentIsDroppedWithoutTheCloseCallback) {
  Tiers() = {"showError", "fill", "fill"};
  AppOpenAdManager* manager = Manager();
  engine->StepSeconds(1.5);
  int closed = 0;
  // True only means that the show was begun; the failure to present comes out in the step that
  // follows.
  EXPECT_TRUE(manager->ShowAppOpenAd([&] { ++closed; }));
  engine->Step();
  EXPECT_TRUE(log.Has("Failed to present the ad (reason: Simulated failure to present)"));
  EXPECT_FALSE(manager->IsShowingAd());
  EXPECT_EQ(closed, 0);
}

TEST_F(AppOpenTest, WithTheSwitchOffAShowCallsTheCloseAtOnceAndSucceeds) {
  Korvan::SdkAutoInitializer::Instance()->enableAppOpenAd = false;
  AppOpenAdManager* manager = Manager();
  engine->StepSeconds(1.5);
  int closed = 0;
  EXPECT_TRUE(manager->ShowAppOpenAd([&] { ++closed; }));
  EXPECT_EQ(closed, 1) << "a loading screen waiting for the close goes on";
  EXPECT_FALSE(CardUp());
  EXPECT_TRUE(manager->ShowAppOpenAd({})) << "no callback to call is no failure";
}

TEST_F(AppOpenTest, LoadingTimeTriesAtMostTwiceASecondAfterFiveSecondsAndShowsOne) {
  AppOpenAdManager* manager = Manager();
  int tries = 0;
  for (int frame = 0; frame < 60 * 9; ++frame) {
    bool before = manager->didShowAoALoadingTime;
    float lastCheck = manager->lastCheck;
    manager->ShowAOAIfLoadedInLoadingTime();
    // A try is recognised by a changed lastCheck. The flag is read before the call, so the frame
    // that shows the advert still counts and later ones do not.
    tries += manager->lastCheck != lastCheck && !before;
    engine->Step();
  }
  EXPECT_TRUE(manager->didShowAoALoadingTime);
  EXPECT_EQ(tries, 1) << "the advert was loaded by the 6th second";
  EXPECT_EQ(log.Count("=== Show AOA ==="), 1);
}

// Settings without an Android entry: one error, and the manager still counts as initialised, or
// the loading screen that waits for it would never end; no advert is loaded or shown.
TEST_F(AppOpenTest, SettingsWithoutAnAndroidEntryStillInitialiseTheManager) {
  AppOpenAdManager* manager = AppOpenObject();
  manager->appOpenAdvertiserSettings = {{Korvan::Ads::SupportedPlatforms::IOS, "", "unit-1", "unit-2", "unit-3"}};
  manager->Initialize();
  EXPECT_TRUE(manager->initialized);
  EXPECT_EQ(log.Count("AppOpenAdManager: the settings hold no Android entry; no app-open advert unit is known"), 1);
  engine->StepSeconds(2.5);
  EXPECT_FALSE(manager->IsAppOpenAdAvailable());
  int closed = 0;
  // Unlike the switched-off case, which returns true and runs the callback, missing settings make
  // the show fail and leave the callback alone.
  EXPECT_FALSE(manager->ShowAppOpenAd([&] { ++closed; }));
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(log.Count("Start request Open App Ads"), 0) << log.Joined();
}

}  // namespace
