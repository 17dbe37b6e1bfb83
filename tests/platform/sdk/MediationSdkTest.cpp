/*
 * Plays simulated adverts through the mediation SDK and checks which callbacks arrive, when they
 * arrive and what is recorded. The simulation settings decide how a load or a show ends and how
 * the viewer behaves, while stepping the engine supplies the time that starting, loading and
 * watching take. Init has to come first and be given time to finish before an advert is loaded or
 * shown. Adverts on screen are closed through the AdvertScreen service, as a player would do it.
 */
#include "platform/sdk/MediationSdk.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/runtime/World.hpp"
#include "platform/sdk/AdCard.hpp"
#include "platform/sdk/AdvertScreen.hpp"
#include "platform/sdk/Simulation.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TempDir.hpp"

namespace {

class MediationSdkTest : public ::testing::Test {
 protected:
  MediationSdkTest() : engine(ShippedContentEngine(data.path())) {}
  MediationSdk& Started() {
    MediationSdk& sdk = MediationSdk::Instance();
    sdk.Init("key");
    engine->StepSeconds(2.1);  // started, then a rewarded video loaded
    return sdk;
  }
  std::string Record() const {
    std::ifstream in(data.path() / MediationSdk::kRecordFile);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The order of these members matters: the constructor passes data.path() to the engine, so the
  // folder must be built first. The log capture is made last and so exists only once the engine is
  // complete.
  TempDir data;
  std::unique_ptr<Engine> engine;
  LogCapture log;
};

TEST_F(MediationSdkTest, EachFillModeAnswersItsWay) {
  struct Case {
    Simulation::Fill fill;
    bool ready;
    std::string answer;
  };
  // A fill loads and shows. The next two fail while loading, with codes 509 and 520, and never
  // become ready. The last loads normally, reports ready, and fails only when shown, again with
  // 520.
  for (const Case& c : {Case{Simulation::Fill::fill, true, "shown"}, Case{Simulation::Fill::noFill, false, "load 509"},
                        Case{Simulation::Fill::loadError, false, "load 520"},
                        Case{Simulation::Fill::showError, true, "show 520"}}) {
    engine->services().Get<Simulation>().mediation.interstitial = c.fill;
    // A local SDK for each round instead of the shared instance, so that subscriptions and a
    // loaded advert do not carry over to the next fill mode.
    MediationSdk sdk(*engine);
    std::string answer;
    sdk.onInterstitialLoadFailed.Subscribe([&](const MediationSdk::Error& e) { answer = "load " + std::to_string(e.code); });
    sdk.onInterstitialShowFailed.Subscribe([&](const MediationSdk::Error& e) { answer = "show " + std::to_string(e.code); });
    sdk.onInterstitialShowSucceeded.Subscribe([&] { answer = "shown"; });
    sdk.Init("key");
    engine->StepSeconds(1.1);
    sdk.LoadInterstitial();
    EXPECT_FALSE(sdk.IsInterstitialReady()) << "loading takes a second";
    engine->StepSeconds(1.1);
    EXPECT_EQ(sdk.IsInterstitialReady(), c.ready);
    if (c.ready) sdk.ShowInterstitial();
    engine->Step();
    EXPECT_EQ(answer, c.answer);
    // Takes down the advert of the round that showed one, before its SDK goes out of scope. In the
    // other rounds there is nothing to close and the result is ignored.
    engine->services().Get<AdvertScreen>().Act("close");
    engine->Step();
  }
}

TEST_F(MediationSdkTest, AViewerWhoClosesEarlyEarnsNothingAndOneWhoWaitsIsHeldByTheCard) {
  engine->services().Get<Simulation>().mediation.viewer = "close";
  MediationSdk& sdk = Started();
  int rewards = 0, closes = 0;
  sdk.onRewardedVideoRewarded.Subscribe([&](const MediationSdk::RewardPlacement&) { ++rewards; });
  sdk.onRewardedVideoClosed.Subscribe([&] { ++closes; });
  ASSERT_TRUE(sdk.IsRewardedVideoAvailable());
  sdk.ShowRewardedVideo();
  // Long enough for this viewer to leave, and for the SDK to load the next video without being
  // asked, which the second half relies on.
  engine->StepSeconds(5);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(closes, 1);
  EXPECT_NE(Record().find(R"("call":"close","placement":"DefaultRewardedVideo","outcome":"closed early")"), std::string::npos);

  engine->services().Get<Simulation>().mediation.viewer = "wait";
  ASSERT_TRUE(sdk.IsRewardedVideoAvailable()) << "the SDK loads the next one itself";
  sdk.ShowRewardedVideo();
  // This viewer sits through the countdown but never closes, so the reward arrives while the close
  // count stays at 1 until the card is closed by hand.
  engine->StepSeconds(30);
  EXPECT_EQ(rewards, 1) << "earned at the end of the countdown";
  EXPECT_TRUE(sdk.FullScreenAdvertOnScreen()) << "closed by the player only";
  EXPECT_TRUE(engine->services().Get<AdvertScreen>().Act("close"));
  engine->Step();
  EXPECT_EQ(closes, 2);
  EXPECT_FALSE(engine->services().Get<AdvertScreen>().Act("close")) << "nothing on screen any more";
}

TEST_F(MediationSdkTest, WithoutAnApplicationKeyNothingStarts) {
  MediationSdk& sdk = MediationSdk::Instance();
  bool started = false;
  sdk.onInitializationCompleted.Subscribe([&] { started = true; });
  sdk.Init("");
  // Longer than the 1.1 seconds in which a start with a key completes elsewhere in these tests, so
  // the missing callback is not just a late one.
  engine->StepSeconds(2);
  EXPECT_FALSE(started);
  EXPECT_EQ(log.Count("[Mediation] cannot start: no application key"), 1);
}

TEST_F(MediationSdkTest, TheBannerComesUpAtTheBottomAndGoesAway) {
  MediationSdk& sdk = Started();
  int loaded = 0;
  sdk.onBannerLoaded.Subscribe([&] { ++loaded; });
  sdk.LoadBanner(true);
  engine->StepSeconds(1.1);
  EXPECT_EQ(loaded, 1);
  EXPECT_NE(FindObjectOfType<AdCard>(), nullptr);
  sdk.DestroyBanner();
  // The card is looked for only after a frame has passed since DestroyBanner.
  engine->Step();
  EXPECT_EQ(FindObjectOfType<AdCard>(), nullptr);
}

// A click on a rewarded video names the placement it was shown for, as its reward does.
TEST_F(MediationSdkTest, AClickOnARewardedVideoNamesItsPlacement) {
  engine->services().Get<Simulation>().mediation.viewer = "click";
  MediationSdk& sdk = Started();
  std::vector<MediationSdk::RewardPlacement> clicks, rewards;
  sdk.onRewardedVideoClicked.Subscribe([&](const MediationSdk::RewardPlacement& p) { clicks.push_back(p); });
  sdk.onRewardedVideoRewarded.Subscribe([&](const MediationSdk::RewardPlacement& p) { rewards.push_back(p); });
  sdk.ShowRewardedVideo();
  // Covers the click and the whole countdown, so a single showing yields both callbacks to
  // compare.
  engine->StepSeconds(5);
  ASSERT_EQ(clicks.size(), 1u);
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(clicks[0].placementName, "DefaultRewardedVideo");
  // Compared with the reward and not with fixed values, so the test holds whatever reward the
  // placement is given.
  EXPECT_EQ(clicks[0].rewardName, rewards[0].rewardName);
  EXPECT_EQ(clicks[0].rewardAmount, rewards[0].rewardAmount);
}

}  // namespace
