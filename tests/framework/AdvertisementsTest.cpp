/*
 * Plays adverts through the facade against a simulated mediation SDK and checks what the player,
 * the game clock and the analytics see. A test usually sets the simulation or the stored
 * preferences first, creates the facade with Ads(), and steps 3 s so that the first loads are done
 * before it asks for an advert. Real time moves with the engine steps while the time scale is 0
 * under an advert, so the step lengths are chosen to land just before or after a deadline. Results
 * are read from callbacks, the log, the SDK's record file and the analytics events; the tests that
 * need events open the gate first.
 */
#include <gtest/gtest.h>

#include "framework/ads/AdsNotAvailable.hpp"
#include "framework/ads/CustomIronSource.hpp"
#include "framework/analytics/FirebaseRemoteConfigManager.hpp"
#include "framework/app/ConsentDialog.hpp"
#include "platform/runtime/Time.hpp"
#include "platform/services/PlatformServices.hpp"
#include "platform/store/Prefs.hpp"
#include "tests/framework/AdvertsFixture.hpp"

using Korvan::Ads::Advertisements;

namespace {

// Counted from the request, the advert comes up at 0.5 s, closes at 3.5 s and calls back at about
// 4.5 s. The checks fall at 0.6, 2.6, 3.7 and 4.75 s, so the clock is seen running again before
// the callback has come.
TEST_F(AdvertsTest, AShownInterstitialStopsTheGameClockAndCallsBackAboutASecondAfterItCloses) {
  OpenGate();
  Advertisements* ads = Ads();
  engine->StepSeconds(3);  // consent wait, start, first load
  int closed = 0;
  ads->ShowInterstitial([&] { ++closed; }, "", true);
  EXPECT_EQ(closed, 0);
  engine->StepSeconds(0.6);  // the 0.5 s show delay on real time
  EXPECT_TRUE(CardUp());
  EXPECT_EQ(Time::timeScale(), 0);
  double before = engine->time().time();
  engine->StepSeconds(2);
  EXPECT_DOUBLE_EQ(engine->time().time(), before) << "the game clock stands still under the advert";
  engine->StepSeconds(1.1);  // the viewer watches 3 s and closes
  EXPECT_FALSE(CardUp());
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(closed, 0);
  engine->StepSeconds(1.05);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Events("show_interstitial_ads").at(0)["has_ads"], "Yes");
  EXPECT_EQ(Events("impdau_inter_passed").at(0)["ImpdauPassed"], 1);
  EXPECT_EQ(Events("ad_Impression_ironsource").size(), 2u) << "the banner's and the interstitial's";
}

// The first request was due at 0.5 s. The second, made at 0.3 s, starts the delay afresh and is
// due at 0.8 s, so nothing is up at 0.6 s and the advert is there at 0.9 s.
TEST_F(AdvertsTest, ASecondInterstitialRequestWithinTheShowDelayReplacesThePendingOne) {
  Advertisements* ads = Ads();
  engine->StepSeconds(3);
  int first = 0, second = 0;
  ads->ShowInterstitial([&] { ++first; }, "", true);
  engine->StepSeconds(0.3);
  ads->ShowInterstitial([&] { ++second; }, "", true);
  engine->StepSeconds(0.3);
  EXPECT_FALSE(CardUp()) << "the first request's show was cancelled";
  engine->StepSeconds(0.3);
  EXPECT_TRUE(CardUp());
  engine->StepSeconds(5);
  // The replaced request loses its callback as well; a caller cannot count on being answered.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  int shows = 0;  // shown, or refused by the SDK
  for (auto& line : Lines(MediationSdk::kRecordFile)) shows += line["call"] == "show" || line["call"] == "showInterstitial";
  EXPECT_EQ(shows, 1);
}

TEST_F(AdvertsTest, AFailedBannerIsAskedForAgainASecondLaterWithoutEnd) {
  Sim().banner = Simulation::Fill::loadError;
  Ads();
  const char* failed = "IronSource Banner -> Error code";
  // Steps to the very frame of the first failure, because the times below count from it.
  for (int frame = 0; frame < 600 && !log.Has(failed); ++frame) engine->Step();
  const char* load = "IronSource Start Loading Banner";
  ASSERT_EQ(log.Count(load), 1) << log.Joined();
  engine->StepSeconds(0.95);
  EXPECT_EQ(log.Count(load), 1);
  engine->StepSeconds(0.1);
  EXPECT_EQ(log.Count(load), 2);
  // From the first failure, loads start at 1 and 3 s and fail at 2 and 4 s. At 4.55 s that makes
  // three loads and three failures, with the next load due at 5 s.
  engine->StepSeconds(3.5);  // each try fails after a second and the next comes a second later
  EXPECT_EQ(log.Count(failed), 3);
  EXPECT_EQ(log.Count(load), 3);
}

TEST_F(AdvertsTest, TheCappingTimeRefusesASecondInterstitialAndStillReportsTheRequest) {
  OpenGate();
  // The accessor returns a reference, so the assignment changes the value the facade works with.
  Korvan::FirebaseRemoteConfigManager::interstitialCappingTime() = 45;
  Advertisements* ads = Ads();
  engine->StepSeconds(3);
  ads->ShowInterstitial({}, "", true);
  // Long enough for the first advert to be shown, watched and closed, but far inside the 45 s.
  engine->StepSeconds(6);
  int closed = 0;
  ads->ShowInterstitial([&] { ++closed; }, "", true);
  EXPECT_EQ(closed, 1) << "refused: answered at once";
  EXPECT_TRUE(log.Has("Interstitial not available or not ready Capping-Time"));
  auto shows = Events("show_interstitial_ads");
  ASSERT_EQ(shows.size(), 2u);
  EXPECT_EQ(shows[1]["has_ads"], "No");
  EXPECT_EQ(shows[1]["placement"], "");
  // A refused request is reported as a request with "No", but adds no event of this kind.
  EXPECT_EQ(Events("impdau_inter_passed").size(), 1u);
}

// The advert leaves the screen at 3.5 s and the limit is 10 s from there. At 13.3 s the clock
// still stands, at 13.7 s it runs, and the callback follows about a second after the release. The
// last 20 s show that neither the callback nor the warning comes twice.
TEST_F(AdvertsTest, ALostCloseCallbackLeavesTheGamePlayableAndCompletesOnce) {
  Sim().closeCallback = "never";
  Advertisements* ads = Ads();
  engine->StepSeconds(3);
  int closed = 0;
  ads->ShowInterstitial([&] { ++closed; }, "", true);
  engine->StepSeconds(4);  // up at 0.5 s, watched for 3 s, gone for 0.5 s: no callback
  EXPECT_FALSE(CardUp());
  EXPECT_EQ(Time::timeScale(), 0);
  engine->StepSeconds(9.3);
  EXPECT_EQ(Time::timeScale(), 0) << "the limit counts from the moment the advert left the screen";
  engine->StepSeconds(0.4);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(log.Count("left the screen without a close callback"), 1);
  engine->StepSeconds(1.1);
  EXPECT_EQ(closed, 1);
  engine->StepSeconds(20);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(log.Count("left the screen without a close callback"), 1);
  EXPECT_NE(FileText(MediationSdk::kRecordFile).find("close callback lost"), std::string::npos);
}

TEST_F(AdvertsTest, RegainingTheFocusEndsTheWaitForALostCloseCallback) {
  Sim().closeCallback = "never";
  Sim().viewer = "close";
  Advertisements* ads = Ads();
  engine->StepSeconds(3);
  bool rewarded = false;
  EXPECT_TRUE(ads->ShowRewardedVideo([&](bool) { rewarded = true; }, "ShowHint"));
  engine->StepSeconds(1.5);  // closed early
  EXPECT_EQ(Time::timeScale(), 0);
  engine->application().SetFocus(false);
  // No engine step follows, so the clock must be given back within the focus call itself.
  engine->application().SetFocus(true);
  EXPECT_EQ(Time::timeScale(), 1);
  engine->StepSeconds(5);
  EXPECT_FALSE(rewarded) << "closed early: nothing";
}

// The SDK may report the reward before the close, after it, or twice; each watched video must
// still pay once.
TEST_F(AdvertsTest, ARewardIsGrantedOncePerWatchedVideoWhateverTheCallbackOrder) {
  Advertisements* ads = Ads();
  engine->StepSeconds(3);
  for (const char* order : {"beforeClose", "afterClose", "twice"}) {
    Sim().rewardCallback = order;
    int rewards = 0;
    // A callback with false would add 100, so a sum of 1 means exactly one call, and that with
    // true.
    ASSERT_TRUE(ads->ShowRewardedVideo([&](bool value) { rewards += value ? 1 : 100; }, "GetFreeBrain")) << order;
    engine->StepSeconds(5);
    EXPECT_EQ(rewards, 1) << order;
    EXPECT_EQ(Time::timeScale(), 1) << order;
    ASSERT_TRUE(ads->ShowRewardedVideo([&](bool) { ++rewards; }, "GetFreeBrain")) << order;
    engine->StepSeconds(5);
    EXPECT_EQ(rewards, 2) << order << ": the second video pays too";
  }
  EXPECT_EQ(Events("show_rewarded_ads").size(), 0u) << "the gate is closed";
}

TEST_F(AdvertsTest, NoVideoMeansTheNoticeAndNoCallback) {
  Sim().rewarded = Simulation::Fill::noFill;
  Advertisements* ads = Ads();
  engine->StepSeconds(3);
  bool called = false;
  // The caller learns of the missing video from the return value alone; the callback stays silent
  // and the notice hides itself after about a second.
  EXPECT_FALSE(ads->ShowRewardedVideo([&](bool) { called = true; }, "ShowHint"));
  auto* notice = Korvan::AdsNotAvailable::Instance();
  ASSERT_TRUE(notice->obj);
  EXPECT_TRUE(notice->obj->activeSelf());
  engine->StepSeconds(1.1);
  EXPECT_FALSE(notice->obj->activeSelf());
  EXPECT_FALSE(called);
}

TEST_F(AdvertsTest, RemovedAdvertsAnswerInterstitialsAtOnceAndKeepRewardedVideos) {
  OpenGate();
  // Stored before the facade starts, so that not even the first banner is loaded. The gate is
  // open, so the missing event below means that no request was reported.
  Prefs::SetInt(Advertisements::removeAds, 1);
  Advertisements* ads = Ads();
  engine->StepSeconds(3);
  int closed = 0;
  ads->ShowInterstitial([&] { ++closed; }, "", true);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(Events("show_interstitial_ads").empty());
  EXPECT_EQ(FileText(MediationSdk::kRecordFile).find("loadBanner"), std::string::npos);
  EXPECT_TRUE(ads->ShowRewardedVideo({}, "ShowHint"));
}

// The component is created bare, without the set-up that Ads() does. Unlike a capped or removed
// interstitial, this request is not answered at all.
TEST_F(AdvertsTest, BeforeAnAdapterIsChosenAnInterstitialRequestDoesNothing) {
  auto* ads = GameObject::Create("Advertisements")->AddComponent<Advertisements>();
  int closed = 0;
  ads->ShowInterstitial([&] { ++closed; }, "", true);
  engine->StepSeconds(2);
  EXPECT_EQ(closed, 0);
}

TEST_F(AdvertsTest, ABrokenAdvertCardIsOneErrorAndTheGameGoesOn) {
  TempDir content;
  std::filesystem::create_directories(content.path() / "Ads");
  std::ofstream(content.path() / "Ads/Banner.json") << "{}";
  EngineSettings settings;
  settings.dataDir = data.path();
  settings.contentRoot = content.path();
  // The old engine is destroyed first; assigning directly would build the new one while the old
  // one still lives.
  engine.reset();
  engine = MakePlatformEngine(settings);
  // The new engine starts without the fixture's objects, so the switch for adverts has to be set
  // up again.
  GameObject::Create("Sdk")->AddComponent<Korvan::SdkAutoInitializer>()->enableAds = true;
  Advertisements* ads = Ads();
  engine->StepSeconds(3);
  // The missing card is noticed only when an advert is to be shown, not while it loads.
  EXPECT_EQ(log.Count("Ads/Interstitial"), 0);
  ads->ShowInterstitial({}, "", true);
  engine->StepSeconds(1);
  EXPECT_EQ(log.Count("Cannot load 'Ads/Interstitial'"), 1) << log.Joined();
  EXPECT_EQ(Time::timeScale(), 1) << "a show that failed gives the clock back";
  EXPECT_TRUE(log.Has("Interstitial Failed To Show"));
}

TEST_F(AdvertsTest, NoKeyOrAdvertisingIdInTheLogOrTheRecords) {
  OpenGate();
  Advertisements* ads = Ads();
  ads->enableDebugger = true;
  engine->StepSeconds(3);
  ads->ShowInterstitial({}, "", true);
  engine->StepSeconds(6);
  // Asks the SDK for the identifier in use, so that the search is for the real value and not a
  // fixed text.
  std::string id = MediationSdk::Instance().AdvertiserId();
  for (const std::string& text : {log.Joined(), FileText(MediationSdk::kRecordFile), FileText(Firebase::Analytics::kEventsFile)}) {
    EXPECT_EQ(text.find("secret-app-key"), std::string::npos);
    EXPECT_EQ(text.find(id), std::string::npos);
  }
}

TEST_F(AdvertsTest, FirstLaunchAsksConsentAndNoAdvertLoadsUntilItIsAnswered) {
  Advertisements* ads = Ads(true);
  engine->StepSeconds(3);
  auto* dialog = Korvan::ConsentDialog::instance();
  ASSERT_NE(dialog, nullptr) << log.Joined();
  EXPECT_TRUE(dialog->gameObject().activeInHierarchy());
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(Korvan::Ads::AppOpenAdManager::Instance()->ResumeFromAds);
  // The SDK must not even be initialised before the answer, or it would start without knowing the
  // consent.
  EXPECT_EQ(FileText(MediationSdk::kRecordFile).find("init"), std::string::npos);
  dialog->buttonNo->Click();
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(dialog->gameObject().activeInHierarchy());
  // The default of -1 tells a stored refusal, 0, from no answer at all.
  EXPECT_EQ(Prefs::GetInt("ACCEPT_CONSENT", -1), 0);
  EXPECT_EQ(Prefs::GetInt("CAN_SHOW_CONSENT", 0), 1);
  engine->StepSeconds(3);
  EXPECT_TRUE(log.Has(" - acceptConsent: False"));
  // A refusal is passed on to the SDK but does not switch the adverts off.
  EXPECT_TRUE(ads->IsRewardVideoAvailable());
}

TEST_F(AdvertsTest, AStoredAnswerStartsTheSdkWithoutTheDialog) {
  // The stored answer alone suppresses the dialog; the preference that the dialog sets beside it
  // is not needed.
  Prefs::SetInt("ACCEPT_CONSENT", 1);
  Ads(true);
  engine->StepSeconds(3);
  EXPECT_EQ(Korvan::ConsentDialog::instance(), nullptr);
  EXPECT_TRUE(log.Has(" - acceptConsent: True"));
  EXPECT_NE(FileText(MediationSdk::kRecordFile).find(R"("call":"init","placement":"","outcome":"consent true")"),
            std::string::npos);
}

}  // namespace
