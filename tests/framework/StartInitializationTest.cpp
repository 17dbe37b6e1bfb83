/*
 * Runs the start-up coroutine over simulated services and checks the order of its steps, how long
 * it waits and when it activates the next scene. A test sets the switches and the simulated
 * answers first, calls Start, then steps time to just before and just after the expected moment.
 * Activation waits for the progress bar or, when an app-open advert is showing, for its closing.
 * The bottom banner request comes with the activation.
 */
#include <gtest/gtest.h>

#include "framework/app/InternetNotAvailable.hpp"
#include "framework/startup/StartInitialization.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/ui/Slider.hpp"
#include "tests/framework/AdvertsFixture.hpp"

using Korvan::SdkAutoInitializer;

namespace {

// A host scene: the start-up configuration with a progress bar, every switch off to begin with.
class StartInitializationTest : public AdvertsTest {
 protected:
  StartInitializationTest() {
    config = SdkAutoInitializer::Instance();
    config->enableAds = config->enableAppOpenAd = false;
    config->enableDebugLog = true;
    bar = GameObject::Create("Bar")->AddComponent<Slider>();
    DontDestroyOnLoad(&bar->gameObject());  // read after the scene changed
  }
  void Start() { config->StartRoutine(Korvan::StartInitialization(*config)); }
  void AppOpenOn() {
    config->enableAppOpenAd = true;
    AppOpenObject();
  }
  // Every test begins in the scene "Test", so this name appears only once the start-up has moved
  // on.
  bool Activated() { return engine->world().activeScene().name == "Preload"; }
  static int Banners() { return Korvan::Ads::Advertisements::Instance()->bannerRequests; }

  SdkAutoInitializer* config;
  Slider* bar;
};

TEST_F(StartInitializationTest, WithEverySwitchOffItWaitsForTheBarAndActivatesTheScene) {
  Start();
  // No time has been stepped yet: with every switch off none of these steps waits, and all five
  // are logged within Start itself.
  for (const char* step : {"=== Step ATT ===", "=== Step LoadSceneAsync ===", "=== Step Firebase ===", "=== Step AOA ===",
                           "=== Step Ads ==="})
    EXPECT_EQ(log.Count(step), 1) << step;
  engine->StepSeconds(1.1);
  EXPECT_EQ(log.Count("=== Step Show AOA ==="), 1);
  EXPECT_EQ(config->progressBar.get(), bar) << "found in the scene";
  // Now at 7.6 s, with the bar past half but not full. The next step reaches 8.2 s, so the bar
  // must fill between the two.
  engine->StepSeconds(6.5);
  EXPECT_FALSE(Activated());
  EXPECT_EQ(Banners(), 0);
  EXPECT_GT(bar->value(), 0.5f);
  engine->StepSeconds(0.6);
  EXPECT_TRUE(Activated());
  EXPECT_EQ(Banners(), 1) << "the bottom banner is asked for as the scene activates";
  EXPECT_FLOAT_EQ(bar->value(), 1);
}

TEST_F(StartInitializationTest, ASceneWithoutAFileIsOneErrorAndTheStartGoesOnInThisScene) {
  config->sceneNameToLoad = Korvan::SceneName::Menu;  // the pack has no Scenes/Menu.json
  Start();
  engine->StepSeconds(9);
  // An empty fragment matches every line, so this counts all errors; together with the next check
  // it proves that the missing scene is the only one.
  EXPECT_EQ(log.Count("", LogLevel::Error), 1) << log.Joined();
  EXPECT_EQ(log.Count("Cannot load scene 'Menu'", LogLevel::Error), 1) << log.Joined();
  EXPECT_EQ(log.Count("=== Step Show AOA ==="), 1);
  EXPECT_EQ(engine->world().activeScene().name, "Test");
  EXPECT_FLOAT_EQ(bar->value(), 1);
}

TEST_F(StartInitializationTest, AnAppOpenAdvertHoldsTheSceneUntilItClosesAndFillsTheBar) {
  AppOpenOn();
  engine->services().Get<Simulation>().mediation.viewer = "wait";
  Start();
  engine->StepSeconds(2.5);  // loaded after 1 s; shown after the 1 s pause
  EXPECT_TRUE(CardUp());
  // At 12.5 s the bar alone would long have let the scene through, as it does by 8.2 s without an
  // advert, so only the open advert can be holding it.
  engine->StepSeconds(10);
  EXPECT_FALSE(Activated()) << "the viewer is still looking at it";
  EXPECT_EQ(Banners(), 0);
  engine->services().Get<AdvertScreen>().Act("close");
  engine->StepFrames(2);
  EXPECT_TRUE(Activated());
  EXPECT_EQ(Banners(), 1);
  EXPECT_FLOAT_EQ(bar->value(), 1);
}

TEST_F(StartInitializationTest, ClosingTheAppOpenAdvertBeforeTheBarIsFullFillsItAtOnce) {
  AppOpenOn();
  engine->services().Get<Simulation>().mediation.viewer = "wait";
  Start();
  engine->StepSeconds(3);
  ASSERT_TRUE(CardUp());
  // Shows that the bar was still short of full, so the jump to 1 below comes from closing the
  // advert and not from time running out.
  ASSERT_LT(bar->value(), 0.9f);
  engine->services().Get<AdvertScreen>().Act("close");
  engine->StepFrames(2);
  EXPECT_TRUE(Activated());
  EXPECT_FLOAT_EQ(bar->value(), 1);
}

TEST_F(StartInitializationTest, AnAppOpenAdvertThatFailsToPresentDoesNotHoldTheScene) {
  AppOpenOn();
  // Each of the three tiers fails on showing, so no fallback tier can succeed.
  engine->services().Get<Simulation>().appOpen.tiers = {"showError", "showError", "showError"};
  Start();
  // Well before the 8 s or so that the bar needs by itself: a failed show ends the wait in the
  // same way as a closed advert.
  engine->StepSeconds(2.6);
  EXPECT_TRUE(Activated());
  EXPECT_EQ(log.Count("the app-open advert did not present"), 1);
}

TEST_F(StartInitializationTest, AServiceThatNeverAnswersEndsItsWaitAfterTheLimit) {
  config->enableAppTrackingTransparency = true;  // answers one frame later
  config->enableFirebase = true;
  engine->services().Get<Simulation>().firebase.fetch = "pending";
  Start();
  engine->StepSeconds(0.1);
  EXPECT_EQ(log.Count("=== Step LoadSceneAsync ==="), 1) << "a few frames, not the limit";
  // Exactly 10.0 s in total, at the limit but not over it; the further 0.2 s takes the start-up
  // past it.
  engine->StepSeconds(9.9);
  EXPECT_EQ(log.Count("=== Step AOA ==="), 0);
  engine->StepSeconds(0.2);
  EXPECT_EQ(log.Count("=== Start-up: Firebase not ready within 10 s; going on without it ==="), 1);
  // The fragment names no service, so it would also count a timeout of the tracking step.
  EXPECT_EQ(log.Count("not ready within"), 1) << "tracking authorisation came in time";
  EXPECT_EQ(log.Count("=== Step AOA ==="), 1);
  engine->StepSeconds(1.1);
  // At 11.3 s, only 1.1 s after the wait ended: the time spent waiting for Firebase is not added
  // to the bar's own time.
  EXPECT_TRUE(Activated());
}

TEST_F(StartInitializationTest, TheNoInternetNoticeFollowsTheNetworkWithinTwoSeconds) {
  auto* notice = Korvan::InternetNotAvailable::Instance();
  notice->noticeTemplate = engine->content().Load<Template>("UI/AdsNotAvailable");  // any overlay
  config->CheckInternet();
  engine->reachability().SetReachable(false);
  // Slightly more than the two seconds between checks, so one check is sure to fall within it.
  engine->StepSeconds(2.05);
  ASSERT_TRUE(notice->obj);
  EXPECT_TRUE(notice->obj->activeSelf());
  engine->reachability().SetReachable(true);
  engine->StepSeconds(2.05);
  // The notice object is kept and only switched off, so it can still be read here.
  EXPECT_FALSE(notice->obj->activeSelf());
}

}  // namespace
