/*
 * Turns mediation SDK events into the facade's callbacks and advert state. InitializeAds, or
 * ContinueConsentFlow once the player has answered, runs WaitingConsent, which calls the SDK's
 * Init; its completion event then subscribes the remaining SDK listeners and requests the first
 * loads. Showing a full-screen advert stops the clock, raises ResumeFromAds and sets
 * awaitingClose_; the close and show-failed handlers undo this, and Update or a focus change steps
 * in when no close arrives. Stored completion callbacks are swapped with null before they run, so
 * each is called at most once, and one that requests another advert does not lose the new
 * callback.
 */
#include "framework/ads/CustomIronSource.hpp"

#include <functional>
#include <stdexcept>

#include "framework/ads/AdsNotAvailable.hpp"
#include "framework/ads/Advertisements.hpp"
#include "framework/ads/AppOpenAdManager.hpp"
#include "framework/analytics/AnalyticsManager.hpp"
#include "framework/analytics/FirebaseRemoteConfigManager.hpp"
#include "framework/app/ConsentDialog.hpp"
#include "framework/app/DialogManager.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/runtime/GameObject.hpp"
#include "platform/runtime/Time.hpp"
#include "platform/sdk/FirebaseAnalytics.hpp"
#include "platform/store/Prefs.hpp"

namespace Korvan::Ads {

namespace {

MediationSdk& Sdk() { return MediationSdk::Instance(); }

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// Without an Advertisements instance the answer is false, so no banner or interstitial is set up
// then.
bool CanShowAds() {
  Advertisements* ads = Advertisements::Instance();
  return ads && ads->CanShowAds();
}

void HideLoadingCover() {
  if (LoadingAdsCanvas* cover = LoadingAdsCanvas::Instance()) cover->HideLoading();
}

// Joins code and description for the log: code 7 with "no fill" gives "7-no fill".
std::string ErrorText(const MediationSdk::Error& error) {
  return std::to_string(error.code) + "-" + error.description;
}

}  // namespace

// std::invoke lets one function take both member pointers and lambdas, since either receives the
// adapter as its first argument. The undo entry keeps a reference to the event, so the event must
// outlive this adapter.
template <typename... A, typename F>
void CustomIronSource::Listen(Event<A...>& event, F handler) {
  Ref<CustomIronSource> self(this);
  EventToken token = event.Subscribe([self, handler](A... args) {
    if (self) std::invoke(handler, *self.get(), args...);
  });
  unsubscribe_.push_back([&event, token] { event.Unsubscribe(token); });
}

void CustomIronSource::Awake() {
  ApplicationState& app = Engine::Current().application();
  Ref<CustomIronSource> self(this);
  focusToken_ = app.focusChanged.Subscribe([self](bool focused) {
    if (self) self->OnFocusChanged(focused);
  });
  // The handler uses nothing of this object, so unlike the focus handler it needs no Ref check.
  pauseToken_ = app.pauseChanged.Subscribe([](bool paused) { Sdk().OnApplicationPause(paused); });
}

void CustomIronSource::OnDestroy() {
  // Without a current engine there is no application state to unsubscribe from, and the SDK
  // listeners are left alone too.
  if (!Engine::HasCurrent()) return;
  ApplicationState& app = Engine::Current().application();
  app.focusChanged.Unsubscribe(focusToken_);
  app.pauseChanged.Unsubscribe(pauseToken_);
  for (auto& undo : unsubscribe_) undo();
}

std::string CustomIronSource::ToString() const { return gameObject().name() + " (Korvan.Ads.CustomIronSource)"; }

// Picks the application key, then decides whether the SDK may start now or must wait for the
// player's answer. Settings without an Android entry throw even in test mode, where the entry's
// appId is not used.
void CustomIronSource::InitializeAds(const std::vector<AdvertiserSettings>& settings, bool isTestAd,
                                     bool debugger, bool consent) {
  if (initialized) return;
  Log::Info("IronSource Start Initialization");
  const AdvertiserSettings* android = AndroidSettings(settings);
  if (!android) throw std::runtime_error("IronSource: the advertiser settings hold no Android entry");
  appKey = isTestAd ? ID_TEST_APP : android->appId;
  enableDebugger = debugger;
  enableConsent = consent;
  bool acceptConsent = true;
  if (enableConsent) {
    // The stored answer has three cases: -1 means none yet, 0 means refused, and a positive value
    // means accepted. With 0 the SDK still starts, but is told that consent was refused.
    int stored = Prefs::GetInt(ConsentDialog::ACCEPT_CONSENT, -1);
    if (stored < 0) {
      // Initialisation goes on from ContinueConsentFlow when the player answers.
      DialogManager* dialogs = DialogManager::Instance();
      if (ConsentDialog* dialog = dialogs ? dialogs->ConsentDialog() : nullptr) dialog->Show();
      return;
    }
    acceptConsent = stored != 0;
  }
  StartRoutine(WaitingConsent(acceptConsent));
}

void CustomIronSource::ContinueConsentFlow() {
  // A missing answer reads as -1 and so counts as refused here.
  StartRoutine(WaitingConsent(Prefs::GetInt(ConsentDialog::ACCEPT_CONSENT, -1) > 0));
}

// The order matters: the settings and the consent answer go to the SDK before Init, and the
// completion listener is in place before Init can raise its event.
Routine CustomIronSource::WaitingConsent(bool acceptConsent) {
  co_await WaitForSeconds(1);
  MediationSdk& sdk = Sdk();
  sdk.SetClientSideCallbacks(true);
  sdk.ShouldTrackNetworkState(true);
  if (enableDebugger) {
    Log::Info("IronSource plugin Version: " + sdk.PluginVersion());
    // The advertising id is personal data: it is not written to the log.
    Log::Info(std::string("IronSource GetAdvertiserId : ") + (sdk.AdvertiserId().empty() ? "none" : "(withheld)"));
    sdk.ValidateIntegration();
  }
  if (enableConsent) {
    sdk.SetConsent(acceptConsent);
    Log::Info(std::string(" - acceptConsent: ") + TrueFalse(acceptConsent));
  }
  // Both InitializeAds and ContinueConsentFlow lead here. A second subscription would run the
  // completion handler twice and double the listeners it adds.
  if (!initSubscribed_) {
    initSubscribed_ = true;
    Listen(sdk.onInitializationCompleted, &CustomIronSource::SdkInitializationCompletedEvent);
  }
  sdk.Init(appKey);
}

// The banner listeners are subscribed before LoadBanner, so its result is not missed. Rewarded
// videos are set up even when CanShowAds is false; that check governs only the banner and the
// interstitial.
void CustomIronSource::SdkInitializationCompletedEvent() {
  Log::Info("IronSource: the SDK's initialisation-completed callback arrived");
  MediationSdk& sdk = Sdk();
  Listen(sdk.onImpressionDataReady, &CustomIronSource::ImpressionDataReadyEvent);
  Listen(sdk.onBannerLoaded, [](CustomIronSource& self) {
    Log::Info("IronSource Banner Loaded");
    self.BannerShown();
  });
  Listen(sdk.onBannerLoadFailed, &CustomIronSource::BannerAdLoadFailedEvent);
  Listen(sdk.onBannerClicked, [](CustomIronSource&) { AnalyticsManager::LogEventClickBannerAds(); });
  if (CanShowAds()) {
    LoadBanner(BannerPosition::BOTTOM, BannerType::SmartBanner);
    InitInterstitial();
  }
  InitRewardVideo();
  // Until this is set, both availability checks answer false, whatever the SDK reports.
  initialized = true;
  Log::Info(ToString() + " Init Complete: ");
}

void CustomIronSource::InitInterstitial() {
  // When adverts are not allowed the flag stays unset, so a later call can still do the set-up;
  // once set, it keeps the listeners from being added twice.
  if (!CanShowAds() || isInitedInterstitial) return;
  isInitedInterstitial = true;
  MediationSdk& sdk = Sdk();
  Listen(sdk.onInterstitialReady, [](CustomIronSource& self) {
    Log::Info("IronSource Interstitial Loaded");
    self.currentRetryInterstitial = 0;
    self.OnInterstitialAvailable();
  });
  Listen(sdk.onInterstitialShowSucceeded, [](CustomIronSource& self) {
    Log::Info("IronSource show success Interstitial");
    self.currentRetryInterstitial = 0;
  });
  Listen(sdk.onInterstitialClicked, [](CustomIronSource&) {
    Log::Info("IronSource Clicked Interstitial");
    AnalyticsManager::LogEventClickInterAds();
  });
  Listen(sdk.onInterstitialLoadFailed, &CustomIronSource::InterstitialAdLoadFailedEvent);
  Listen(sdk.onInterstitialShowFailed, &CustomIronSource::InterstitialAdShowFailedEvent);
  Listen(sdk.onInterstitialClosed, &CustomIronSource::InterstitialAdClosedEvent);
  LoadInterstitial();
}

// Only listens: unlike the interstitial, no load is requested here.
void CustomIronSource::InitRewardVideo() {
  if (isInitedRewardVideo) return;
  isInitedRewardVideo = true;
  MediationSdk& sdk = Sdk();
  Listen(sdk.onRewardedVideoReady, [](CustomIronSource& self) {
    Log::Info("IronSource Rewarded Video Ready");
    self.OnRewardVideoAvailable();
  });
  Listen(sdk.onRewardedVideoClicked, [](CustomIronSource&, const MediationSdk::RewardPlacement& placement) {
    Log::Info("IronSource Rewarded Video Clicked, name = " + placement.rewardName);
    AnalyticsManager::LogEventClickRewardedVideoAds();
  });
  Listen(sdk.onRewardedVideoShowFailed, &CustomIronSource::RewardedVideoAdShowFailedEvent);
  Listen(sdk.onRewardedVideoClosed, &CustomIronSource::RewardedVideoAdClosedEvent);
  Listen(sdk.onRewardedVideoRewarded, &CustomIronSource::RewardedVideoAdRewardedEvent);
}

void CustomIronSource::LoadInterstitial() {
  Log::Info("IronSource Start Loading Interstitial");
  Sdk().LoadInterstitial();
}

bool CustomIronSource::IsInterstitialAvailable() {
  bool ready = Sdk().IsInterstitialReady();
  Log::Info(std::string("IronSource -> Interstitial initialized: ") + TrueFalse(initialized) +
            " - available: " + TrueFalse(ready));
  return initialized && ready;
}

// Returning true means the show is scheduled, not that the advert is up. On false the callback has
// already run inside this call, so the caller must not run it again.
bool CustomIronSource::ShowInterstitial(std::function<void()> InterstitialClosed, const std::string&,
                                        bool autoDisableLoading) {
  // The capping time is compared on the game clock. If an advert closes at 120 with a capping time
  // of 30, interstitialReadyTime is 150: a request at 149 is refused, one at 150 passes.
  if (IsInterstitialAvailable() && interstitialReadyTime <= Time::time()) {
    OnInterstitialClosed = std::move(InterstitialClosed);
    autoDisableLoadingInter = autoDisableLoading;
    if (LoadingAdsCanvas* cover = LoadingAdsCanvas::Instance()) cover->ShowLoading();
    // Drops a show still waiting out its delay, so two quick requests do not open two adverts.
    obInter.Dispose();
    Ref<CustomIronSource> self(this);
    // Realtime keeps the delay independent of the time scale. The clock is stopped only inside the
    // callback, so the game runs on behind the cover for this half second.
    obInter = Observable::Timer(0.5f, TimerClock::Realtime).Subscribe([self](long) {
      if (!self) return;
      AppOpenAdManager::SetResumeFromAds(true);
      Sdk().ShowInterstitial();
      Time::SetTimeScale(0);
      self->AwaitClose(FullScreen::Interstitial);
    });
    obInter.AddTo(*this);
    return true;
  }
  Log::Info("Interstitial not available or not ready Capping-Time");
  // The caller's flow goes on as if an advert had closed, and a fresh load is requested for the
  // next time.
  if (InterstitialClosed) InterstitialClosed();
  LoadInterstitial();
  return false;
}

// Reached from the SDK's event and from RecoverFromLostClose. The capping time counts from the
// close, not from the show.
void CustomIronSource::InterstitialAdClosedEvent() {
  Log::Info("IronSource Closed Interstitial");
  awaitingClose_ = FullScreen::None;
  Time::SetTimeScale(1);
  interstitialReadyTime = Time::time() + static_cast<float>(FirebaseRemoteConfigManager::interstitialCappingTime());
  StartRoutine(AfterInterstitialClosed());
}

// ResumeFromAds stays raised for a second after the close, so the return from this advert does not
// bring up an app-open advert. It is lowered before the completion runs, so a completion that
// raises it again is not overridden.
Routine CustomIronSource::AfterInterstitialClosed() {
  co_await WaitForSeconds(1);
  AppOpenAdManager::SetResumeFromAds(false);
  if (auto closed = std::exchange(OnInterstitialClosed, nullptr)) closed();
  LoadInterstitial();
  // When the caller passed false for autoDisableLoading, hiding the cover is left to the caller.
  if (autoDisableLoadingInter) HideLoadingCover();
}

void CustomIronSource::InterstitialAdLoadFailedEvent(const MediationSdk::Error& error) {
  Log::Info(ToString() + " Interstitial Failed To Load " + ErrorText(error));
  RetryInterstitial();
}

// Failed loads and failed shows share this count. With the default limit of 10 and a 2 s delay,
// ten retries follow one another and the eleventh failure schedules nothing; a ready or
// successfully shown interstitial sets the count back to 0.
void CustomIronSource::RetryInterstitial() {
  if (currentRetryInterstitial >= maxRetryCount) return;
  ++currentRetryInterstitial;
  Log::Info("IronSource RETRY " + std::to_string(currentRetryInterstitial));
  Ref<CustomIronSource> self(this);
  Subscription retry = Observable::Timer(reloadTime).Subscribe([self](long) {
    if (self) self->LoadInterstitial();
  });
  retry.AddTo(*this);
}

void CustomIronSource::InterstitialAdShowFailedEvent(const MediationSdk::Error& error) {
  Log::Info(ToString() + " Interstitial Failed To Show " + ErrorText(error));
  // Cleared so that Update does not later report a lost close for an advert that never opened.
  awaitingClose_ = FullScreen::None;
  Time::SetTimeScale(1);
  HideLoadingCover();
  AppOpenAdManager::SetResumeFromAds(false);
  OnInterstitialFailedToShow(error.description);
  RetryInterstitial();
}

bool CustomIronSource::IsRewardVideoAvailable() {
  bool available = Sdk().IsRewardedVideoAvailable();
  Log::Info(std::string("IronSource -> Reward Video initialized: ") + TrueFalse(initialized) +
            " - available: " + TrueFalse(available));
  return initialized && available;
}

// When no video is ready, CompleteMethod is dropped without being called, unlike ShowInterstitial,
// which runs its callback; the caller must look at the return value.
bool CustomIronSource::ShowRewardVideo(std::function<void(bool)> CompleteMethod, const std::string&) {
  if (!IsRewardVideoAvailable()) {
    ShowMessage("Ads not ready yet!");
    return false;
  }
  OnRewardVideoCompleteMethod = std::move(CompleteMethod);
  // Opens the way for one reward and must precede the SDK call. The field starts as true, so a
  // reward callback arriving before any video was shown is ignored.
  rewardGranted_ = false;
  AppOpenAdManager::SetResumeFromAds(true);
  Time::SetTimeScale(0);
  Sdk().ShowRewardedVideo();
  AwaitClose(FullScreen::Rewarded);
  return true;
}

// One reward per video shown, whatever the order or repetition of the SDK's callbacks.
void CustomIronSource::RewardedVideoAdRewardedEvent(const MediationSdk::RewardPlacement& placement) {
  if (rewardGranted_) {
    Log::Warning("IronSource: a repeated reward callback for one video is ignored");
    return;
  }
  rewardGranted_ = true;
  Log::Info("IronSource Rewarded Video Watched: reward " + std::to_string(placement.rewardAmount));
  Time::SetTimeScale(1);
  // awaitingClose_ is left set: the reward can arrive while the video is still on screen, and the
  // close is still expected.
  StartRoutine(CompleteReward(true));
}

// The completion is put off to the next frame, outside the SDK's callback. OnRewardVideoCompleted
// runs only if a completion was pending.
Routine CustomIronSource::CompleteReward(bool value) {
  co_await NextFrame();
  if (auto complete = std::exchange(OnRewardVideoCompleteMethod, nullptr)) {
    complete(value);
    OnRewardVideoCompleted();
  }
  co_await WaitForSeconds(1);
  AppOpenAdManager::SetResumeFromAds(false);
}

// Leaves the pending completion in place, so a reward callback that arrives after the close still
// pays out.
void CustomIronSource::RewardedVideoAdClosedEvent() {
  Log::Info("IronSource Rewarded Video OnAdClosed");
  awaitingClose_ = FullScreen::None;
  Time::SetTimeScale(1);
  AppOpenAdManager::SetResumeFromAds(false);
}

void CustomIronSource::RewardedVideoAdShowFailedEvent(const MediationSdk::Error& error) {
  Log::Error("IronSource Rewarded Video OnAdFailedToShow " + ErrorText(error));
  awaitingClose_ = FullScreen::None;
  Time::SetTimeScale(1);
  AppOpenAdManager::SetResumeFromAds(false);
  OnRewardVideoFailedToShow(error.description);
}

// Starts the watch for a close; the counter is reset so that time left from an earlier advert does
// not shorten the wait.
void CustomIronSource::AwaitClose(FullScreen kind) {
  awaitingClose_ = kind;
  offScreenSeconds_ = 0;
}

// Real time: the game clock is what stands still.
void CustomIronSource::Update() {
  if (awaitingClose_ == FullScreen::None) return;
  // The count restarts whenever the advert is seen on screen, so only an unbroken absence adds up
  // to the timeout.
  if (Sdk().FullScreenAdvertOnScreen()) {
    offScreenSeconds_ = 0;
    return;
  }
  offScreenSeconds_ += Time::unscaledDeltaTime();
  // The small tolerance absorbs rounding in the summed frame times: with a timeout of 10, a sum of
  // 9.99995 already counts as reached.
  if (offScreenSeconds_ >= closeCallbackTimeout - 1e-4)
    RecoverFromLostClose("within " + std::to_string(static_cast<int>(closeCallbackTimeout)) + " s");
}

void CustomIronSource::OnFocusChanged(bool focused) {
  if (!focused) return;
  // Regained focus with no advert on screen is taken as proof that it has gone, so the timeout is
  // not waited out.
  if (awaitingClose_ != FullScreen::None && !Sdk().FullScreenAdvertOnScreen())
    RecoverFromLostClose("by the time the app regained its focus");
  // Once the retries are used up nothing else is scheduled, so each return to the app makes one
  // more attempt. The count stays at the limit, so a failure here starts no new series.
  if (!Sdk().IsInterstitialReady() && currentRetryInterstitial == maxRetryCount) LoadInterstitial();
}

// Clearing awaitingClose_ first makes this run once per advert. The normal close handler then does
// the rest, so a lost close gets the same capping time, completion and reload as a reported one.
void CustomIronSource::RecoverFromLostClose(const std::string& why) {
  FullScreen kind = std::exchange(awaitingClose_, FullScreen::None);
  Log::Warning(std::string("IronSource: the ") + (kind == FullScreen::Interstitial ? "interstitial" : "rewarded video") +
               " left the screen without a close callback " + why + "; the game goes on");
  if (kind == FullScreen::Interstitial) InterstitialAdClosedEvent();
  else RewardedVideoAdClosedEvent();
}

void CustomIronSource::ShowBanner(BannerPosition position, BannerType type, DisplayResultCallback) {
  LoadBanner(position, type);
}

// Only the choice between bottom and not bottom reaches the SDK; the banner type is not passed on.
void CustomIronSource::LoadBanner(BannerPosition position, BannerType) {
  Log::Info("IronSource Start Loading Banner");
  Sdk().LoadBanner(position == BannerPosition::BOTTOM);
}

// Unlike the interstitial's, this retry has no limit: each failed load schedules another one
// second later.
void CustomIronSource::BannerAdLoadFailedEvent(const MediationSdk::Error& error) {
  Log::Info("IronSource Banner -> Error code: " + ErrorText(error));
  if (auto result = std::exchange(DisplayResult, nullptr)) result(false, bannerPosition, bannerType);
  Ref<CustomIronSource> self(this);
  Subscription retry = Observable::Timer(1).Subscribe([self](long) {
    if (self) self->LoadBanner(BannerPosition::BOTTOM, BannerType::SmartBanner);
  });
  retry.AddTo(*this);
}

void CustomIronSource::BannerShown() {
  Log::Info(ToString() + " banner ad shown");
  if (auto result = std::exchange(DisplayResult, nullptr)) result(true, bannerPosition, bannerType);
}

// The banner is destroyed, not just hidden, so showing it again means a new load through
// LoadBanner.
void CustomIronSource::HideBanner() {
  Log::Info("IronSource Hide banner");
  if (auto result = std::exchange(DisplayResult, nullptr)) result(false, bannerPosition, bannerType);
  Sdk().DestroyBanner();
}

// Straight to Firebase Analytics, not through the readiness gate.
void CustomIronSource::ImpressionDataReadyEvent(const MediationSdk::ImpressionRecord& record) {
  Log::Info(record.ToString());
  Log::Info(record.allData);
  Log::Info("Ad revenue paid");
  // An impression without a revenue figure is logged but sends no event; the check also guards the
  // dereference below.
  if (!record.revenue) return;
  // Here ad_unit_name carries the auction id and ad_format the SDK's ad unit; reports built on
  // these parameter names depend on that pairing.
  Firebase::Analytics::Instance().LogEvent(
      "ad_Impression_ironsource", std::vector<Firebase::Parameter>{{"ad_platform", std::string("IronSource")},
                                                                   {"ad_source", record.adNetwork},
                                                                   {"ad_unit_name", record.auctionId},
                                                                   {"currency", std::string("USD")},
                                                                   {"value", *record.revenue},
                                                                   {"placement", record.placement},
                                                                   {"country_code", record.country},
                                                                   {"ad_format", record.adUnit}});
}

// Makes the test key and the timeout authorable; the string names must match those in the authored
// data.
void CustomIronSource::Reflect(TypeBuilder<CustomIronSource>& t) {
  t.Field("ID_TEST_APP", &CustomIronSource::ID_TEST_APP)
      .Field("closeCallbackTimeout", &CustomIronSource::closeCallbackTimeout);
}

}  // namespace Korvan::Ads

REGISTER_COMPONENT(Korvan::Ads::CustomIronSource)
