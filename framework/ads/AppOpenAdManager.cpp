/*
 * Loads app-open adverts ahead of need and shows them on request or when the app returns to the
 * foreground. AppOpenAdManager picks the adapter, listens for pause changes and checks the
 * start-up switch; CustomAppOpenAdmob talks to the SDK. The adapter starts loading once the SDK
 * reports that it is initialized, holds one advert in ad, and loads the next after that one closes
 * or fails to present. Initialize must run before a show can reach the adapter.
 */
#include "framework/ads/AppOpenAdManager.hpp"

#include "framework/analytics/AnalyticsManager.hpp"
#include "framework/app/GameMessages.hpp"
#include "framework/app/GameUtils.hpp"
#include "framework/app/SdkAutoInitializer.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/runtime/GameObject.hpp"
#include "platform/runtime/Time.hpp"
#include "platform/sdk/ServiceClock.hpp"

namespace Korvan::Ads {

namespace {

constexpr float kLoadingTimeStart = 5;
constexpr float kLoadingTimeEvery = 0.5f;

// Load time and age check must both use this clock, since their difference decides whether an
// advert is still valid.
double Now() { return ServiceClock::DeviceSeconds(Engine::Current()); }

}  // namespace

void AppOpenAdvertiserSettings::Reflect(StructBuilder<AppOpenAdvertiserSettings>& t) {
  t.Field("platform", &AppOpenAdvertiserSettings::platform)
      .Field("appId", &AppOpenAdvertiserSettings::appId)
      .Field("ID_TIER_1", &AppOpenAdvertiserSettings::ID_TIER_1)
      .Field("ID_TIER_2", &AppOpenAdvertiserSettings::ID_TIER_2)
      .Field("ID_TIER_3", &AppOpenAdvertiserSettings::ID_TIER_3);
}

std::string CustomAppOpenAdmob::ToString() const { return gameObject().name() + " (Korvan.Ads.CustomAppOpenAdmob)"; }

void CustomAppOpenAdmob::InitializeAds(const AppOpenAdvertiserSettings& settings, bool testAd) {
  enableTestAd = testAd;
  // LoadAppOpenAd reads the ids from these fields, so they are filled before the SDK starts and
  // InitComplete triggers the first load.
  ID_TIER_1 = settings.ID_TIER_1;
  ID_TIER_2 = settings.ID_TIER_2;
  ID_TIER_3 = settings.ID_TIER_3;
  ID_TEST = AppOpenSdk::kTestUnitId;
  Ref<CustomAppOpenAdmob> self(this);
  AppOpenSdk::Instance().Initialize([self] {
    if (self) self->InitComplete();
  });
}

void CustomAppOpenAdmob::InitComplete() {
  Log::Info("InitComplete AOA Admob");
  AppOpenSdk::Instance().SetiOSAppPauseOnBackground(true);
  LoadAppOpenAd(nullptr);
}

// Tries the unit of the current tier and, on failure, calls itself for the next. If units 1 and 2
// fail and 3 loads, tierIndex goes 1, 2, 3 and then back to 1. In test mode the id is the same for
// each tier.
void CustomAppOpenAdmob::LoadAppOpenAd(std::function<void()> actionLoadDone) {
  const std::string& tierId = tierIndex == 3 ? ID_TIER_3 : tierIndex == 2 ? ID_TIER_2 : ID_TIER_1;
  std::string id = enableTestAd ? ID_TEST : tierId;
  Log::Info("Start request Open App Ads: Tier" + std::to_string(tierIndex) + "- ID:" + id);
  Ref<CustomAppOpenAdmob> self(this);
  AppOpenSdk::Instance().Load(id, [self, id, actionLoadDone](std::shared_ptr<AppOpenAdvert> loaded,
                                                             const std::string& error) {
    if (!self) return;
    if (!loaded) {
      Log::Info("Failed to load AOA tier " + std::to_string(self->tierIndex) + " - id: " + id + ". Reason: " + error);
      // After tier 3 fails the index reaches 4, which ends the chain and rewinds to 1, so that the
      // next call starts with the first unit again.
      if (++self->tierIndex < 4) self->LoadAppOpenAd(actionLoadDone);
      else self->tierIndex = 1;
      return;
    }
    Log::Info("LoadAppOpenAd App open ad is loaded");
    self->ad = std::move(loaded);
    self->initialized = true;
    self->tierIndex = 1;
    // Starts the validity period; it is taken when the advert arrives, not when it was requested.
    self->loadTime = Now();
    if (actionLoadDone) actionLoadDone();
  });
}

// With 4 * 3600 = 14400 seconds, an advert aged 14399 s is still offered and one aged 14400 s is
// not.
bool CustomAppOpenAdmob::IsAppOpenAdAvailable() { return ad && Now() - loadTime < kValidSeconds; }

// True means that the SDK was asked to show the advert; whether it opened, closed or failed
// arrives later through the handlers. They are attached before Show so that no event is missed.
bool CustomAppOpenAdmob::ShowAppOpenAd(std::function<void()> closed) {
  if (!IsAppOpenAdAvailable() || isShowingAd) return false;
  Ref<CustomAppOpenAdmob> self(this);
  AppOpenAdvert& advert = *ad;
  advert.OnAdFullScreenContentOpened.Subscribe([self] {
    Log::Info("Displayed app open ad");
    if (self) self->isShowingAd = true;
  });
  advert.OnAdImpressionRecorded.Subscribe([] {
    Log::Info("Recorded ad impression");
    AnalyticsManager::LogEventClickAOAAds();
  });
  advert.OnAdPaid.Subscribe([](const std::string& currency, std::int64_t value) {
    Log::Info("Received paid event. (currency: " + currency + ", value: " + std::to_string(value));
  });
  advert.OnAdFullScreenContentClosed.Subscribe([self] {
    Log::Info("Closed app open ad");
    if (!self) return;
    // The spent advert and the showing flag are cleared before the message and the callback go
    // out, so listeners already see the closed state. The next load comes last.
    self->ad.reset();
    self->isShowingAd = false;
    GameUtils::RaiseMessage(GameMessages::AppOpenAdMessage{AppOpenAdState::CLOSED});
    if (self->appOpenAdClosed) self->appOpenAdClosed();
    self->LoadAppOpenAd(nullptr);
  });
  advert.OnAdFullScreenContentFailed.Subscribe([self](const std::string& error) {
    Log::Info("Failed to present the ad (reason: " + error + ")");
    if (!self) return;
    self->ad.reset();
    self->LoadAppOpenAd(nullptr);
  });
  // Stored only after the availability check, so a refused request does not replace the callback
  // of an advert already on screen.
  appOpenAdClosed = std::move(closed);
  advert.Show();
  Log::Info("=== Show AOA ===");
  return true;
}

void AppOpenAdManager::Awake() {
  Ref<AppOpenAdManager> self(this);
  pauseToken_ = Engine::Current().application().pauseChanged.Subscribe([self](bool paused) {
    // Coming back to the foreground; going to the background does nothing.
    if (!self || paused) return;
    // ResumeFromAds keeps an app-open advert from following another full-screen advert, whose
    // closing can also look like a return to the foreground.
    if (!self->ResumeFromAds && SdkAutoInitializer::AppOpenAdsEnabled()) self->ShowAppOpenAd(nullptr);
  });
}

void AppOpenAdManager::OnDestroy() {
  // The engine may already be gone when this object is destroyed, and Current must not be asked
  // for it then.
  if (Engine::HasCurrent()) Engine::Current().application().pauseChanged.Unsubscribe(pauseToken_);
}

// Takes the first Android entry. Without one the adapter is still added, but never initialized, so
// it loads nothing and its shows return false.
void AppOpenAdManager::Initialize() {
  Log::Info("Initialize Korvan.Ads.AppOpenAdManager");
  if (initialized) return;
  const AppOpenAdvertiserSettings* entry = nullptr;
  for (const AppOpenAdvertiserSettings& settings : appOpenAdvertiserSettings)
    if (settings.platform == SupportedPlatforms::Android) {
      entry = &settings;
      break;
    }
  switch (typeAdvertiser) {
    case SupportedAdvertisers::Admob:
      advertiser.emplace(gameObject().AddComponent<CustomAppOpenAdmob>(), entry ? *entry : AppOpenAdvertiserSettings{});
      if (!entry) Log::Error("AppOpenAdManager: the settings hold no Android entry; no app-open advert unit is known");
      break;
    case SupportedAdvertisers::AppLovin:
      break;
    default:
      Log::Warning("Korvan - Failed to Set up AOA Ads - UnKnow type Advertiser");
  }
  if (advertiser) {
    selectedAdvertiser = advertiser->advertiserScript;
    if (entry) selectedAdvertiser->InitializeAds(*entry, isTestAds);
  }
  initialized = true;
}

ICustomAppOpenAds* AppOpenAdManager::GetAppOpenAdvertiser() const { return advertiser ? advertiser->advertiserScript : nullptr; }

bool AppOpenAdManager::IsAppOpenAdAvailable() const { return selectedAdvertiser && selectedAdvertiser->IsAppOpenAdAvailable(); }

bool AppOpenAdManager::IsShowingAd() const {
  // isShowingAd belongs to BaseAppOpenAds, not to the interface, hence the cast; a null or
  // unrelated adapter gives false.
  auto* adapter = dynamic_cast<BaseAppOpenAds*>(selectedAdvertiser);
  return adapter && adapter->isShowingAd;
}

// With the switch off the answer is true, as if shown, which also ends the tries of
// ShowAOAIfLoadedInLoadingTime.
bool AppOpenAdManager::ShowAppOpenAd(std::function<void()> closed) {
  if (!SdkAutoInitializer::AppOpenAdsEnabled()) {
    if (closed) closed();
    return true;
  }
  if (!initialized || !selectedAdvertiser) return false;
  Log::Info("AOA loaded from " + selectedAdvertiser->ToString());
  return selectedAdvertiser->ShowAppOpenAd(std::move(closed));
}

void AppOpenAdManager::ShowAOAIfLoadedInLoadingTime() {
  float now = Time::time();
  // Meant to be called repeatedly. After a failed try at 5.1 s, a call at 5.3 s is skipped because
  // 0.2 is below 0.5, and one at 5.7 s tries again.
  if (now <= kLoadingTimeStart || didShowAoALoadingTime || now - lastCheck < kLoadingTimeEvery) return;
  lastCheck = now;
  didShowAoALoadingTime = ShowAppOpenAd(nullptr);
}

void AppOpenAdManager::SetResumeFromAds(bool value) {
  // Clearing needs no manager, a new one starts clear; and one made while the scene is torn down
  // (a dialog closing at exit) would outlive the engine.
  AppOpenAdManager* manager = value ? Instance() : Existing();
  if (manager) manager->ResumeFromAds = value;
}

// Registers only the settings that Initialize reads; ResumeFromAds and the loading-time state
// start from their defaults.
void AppOpenAdManager::Reflect(TypeBuilder<AppOpenAdManager>& t) {
  t.Field("isTestAds", &AppOpenAdManager::isTestAds)
      .Field("typeAdvertiser", &AppOpenAdManager::typeAdvertiser)
      .Field("appOpenAdvertiserSettings", &AppOpenAdManager::appOpenAdvertiserSettings);
}

}  // namespace Korvan::Ads

REGISTER_COMPONENT(Korvan::Ads::AppOpenAdManager)
