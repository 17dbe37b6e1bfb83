// The loading screen with the advert switches on: its service routine waits for the app-open
// manager and then starts the adverts facade; when the bar is full it shows the app-open advert
// that has loaded, completes at once, and the advert's close asks for the bottom banner. With the
// app-open switch off none of that happens.
#include <gtest/gtest.h>

#include "core/Loading.hpp"
#include "platform/runtime/Time.hpp"
#include "platform/ui/RectTransform.hpp"
#include "tests/framework/AdvertsFixture.hpp"

using Korvan::Ads::Advertisements;
using Korvan::Ads::AppOpenAdManager;

namespace {

class LoadingAdverts : public AdvertsTest {
 protected:
  LoadingAdverts() : ads(AdsObject()), appOpen(AppOpenObject()) {}

  // Runs the game driver's start steps; `completed` is the real time of the completion from then.
  void Start() {
    started = Time::realtimeSinceStartup();
    GameObject* object = GameObject::Create("Loading");
    Loading* screen = object->AddComponent<Loading>();
    screen->sr = GameObject::Create("bar", &object->transform())->AddComponent<RectTransform>();
    screen->sequence = {[] {}, [] {}, [] {}};
    screen->Invoke({0.25f, 1.75f, 1.0f}, [this] { completed = Time::realtimeSinceStartup() - started; });
  }
  // The advert on screen is an app-open one.
  bool AppOpenCardUp() {
    int shown = 0;
    for (auto& line : Lines(MediationSdk::kRecordFile)) shown += line["sdk"] == "AppOpen" && line["call"] == "show";
    return CardUp() && shown == 1;
  }

  Advertisements* ads;
  AppOpenAdManager* appOpen;
  double started = 0, completed = -1;
};

TEST_F(LoadingAdverts, ShowsTheLoadedAppOpenAdvertWhenTheBarIsFullAndTheBannerWhenItCloses) {
  Start();
  EXPECT_TRUE(log.Has("=== Step AOA ==="));
  EXPECT_TRUE(appOpen->initialized);
  EXPECT_FALSE(log.Has("=== Step Ads ===")) << "waits a frame for the app-open manager";
  engine->Step();
  EXPECT_TRUE(log.Has("=== Step Ads ==="));
  engine->Step();
  EXPECT_TRUE(ads->initialized) << "the facade started after the app-open step";

  engine->StepSeconds(7.8);
  EXPECT_FALSE(AppOpenCardUp());
  EXPECT_LT(completed, 0);
  engine->StepSeconds(0.3);
  EXPECT_TRUE(AppOpenCardUp()) << "shown when the bar is full";
  EXPECT_NEAR(completed, 8.0, 0.05) << "completes at once, the advert still on screen";
  EXPECT_EQ(ads->bannerRequests, 0);

  ASSERT_TRUE(engine->services().Get<AdvertScreen>().Act("watch"));
  engine->StepFrames(2);
  EXPECT_FALSE(AppOpenCardUp());
  EXPECT_EQ(ads->bannerRequests, 1) << "the bottom banner once the advert has closed";
}

TEST_F(LoadingAdverts, WithTheAppOpenSwitchOffGoesStraightToTheAdvertsAndShowsNone) {
  Korvan::SdkAutoInitializer::Instance()->enableAppOpenAd = false;
  Start();
  EXPECT_TRUE(log.Has("=== Step AOA ===") && log.Has("=== Step Ads ===")) << "both in the call's frame";
  EXPECT_FALSE(appOpen->initialized);
  engine->StepSeconds(8.1);
  EXPECT_TRUE(ads->initialized);
  EXPECT_NEAR(completed, 8.0, 0.05);
  EXPECT_FALSE(AppOpenCardUp());
  EXPECT_FALSE(CardUp());
  EXPECT_EQ(ads->bannerRequests, 0);
}

}  // namespace
