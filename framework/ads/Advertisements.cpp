/*
 * Routes advert requests to one adapter, chosen once from the authored settings. Initialize leads
 * to ContinueInitialization, which fills advertiser and selectedAdvertiser; until then
 * selectedAdvertiser is null and the show methods have no adapter to ask. Interstitials and
 * banners first pass the start-up switch and the stored removal flag, rewarded videos the switch
 * alone. Banner results come back through BannerDisplayedResult, which shares hideBanners with
 * ShowBanner and HideBanner to decide whether a failed load is tried again.
 */
#include "framework/ads/Advertisements.hpp"

#include "framework/ads/AdsNotAvailable.hpp"
#include "framework/ads/CustomIronSource.hpp"
#include "framework/analytics/AnalyticsManager.hpp"
#include "framework/app/SdkAutoInitializer.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/content/Resources.hpp"
#include "platform/content/Template.hpp"
#include "platform/log/Log.hpp"
#include "platform/runtime/GameObject.hpp"
#include "platform/sdk/AdvertScreen.hpp"
#include "platform/store/Prefs.hpp"
#include "platform/ui/PaintAhead.hpp"

namespace Korvan::Ads {

void AdvertiserSettings::Reflect(StructBuilder<AdvertiserSettings>& t) {
  t.Field("platform", &AdvertiserSettings::platform)
      .Field("appId", &AdvertiserSettings::appId)
      .Field("idBanner", &AdvertiserSettings::idBanner)
      .Field("idInterstitial", &AdvertiserSettings::idInterstitial)
      .Field("idRewarded", &AdvertiserSettings::idRewarded);
}

// The pointer leads into the caller's vector, so it is good only while that vector lives and is
// not changed.
const AdvertiserSettings* AndroidSettings(const std::vector<AdvertiserSettings>& settings) {
  for (const AdvertiserSettings& entry : settings)
    if (entry.platform == SupportedPlatforms::Android) return &entry;
  return nullptr;
}

void AdvertiserEntry::Reflect(StructBuilder<AdvertiserEntry>& t) {
  t.Field("advertiser", &AdvertiserEntry::advertiser).Field("advertiserSettings", &AdvertiserEntry::advertiserSettings);
}

void Advertisements::Initialize() {
  Log::Info("Initialize Korvan.Ads.Advertisements");
  // The flag is set at the end of ContinueInitialization, and a second adapter component is not
  // added once that has run.
  if (initialized) return;
  StartRoutine(WaitForConsent());
}

// The set-up comes before the wait, so it is not put off by a frame; the co_await is also what
// makes this function a routine.
Routine Advertisements::WaitForConsent() {
  ContinueInitialization();
  co_await NextFrame();
}

void Advertisements::ContinueInitialization() {
  switch (typeAdvertiser) {
    case SupportedAdvertisers::IronSource:
    // Both types run through the same adapter and take their settings from the IronSource entry.
    case SupportedAdvertisers::AppLovin: {
      auto* adapter = gameObject().AddComponent<CustomIronSource>();
      for (const AdvertiserEntry& entry : advertisers)
        if (entry.advertiser == SupportedAdvertisers::IronSource) {
          advertiser.emplace(adapter, SupportedAdvertisers::IronSource, entry.advertiserSettings);
          // The first matching entry wins and later duplicates are ignored. With no match,
          // advertiser stays empty and no adapter is selected, although the component has been
          // added.
          break;
        }
      break;
    }
    case SupportedAdvertisers::Admob:
      break;
    default:
      Log::Warning("Korvan - Failed to Set up Mobile Ads - UnKnow type Advertiser");
  }
  selectedAdvertiser = advertiser ? advertiser->advertiserScript : nullptr;
  if (selectedAdvertiser)
    selectedAdvertiser->InitializeAds(advertiser->advertiserSettings, isTestAds, enableDebugger, enableConsentFlow);
  // Set even when no adapter was selected, so a later Initialize does not try again.
  initialized = true;
  ReadyCards();
}

void Advertisements::ReadyCards() {
  PictureList pictures;
  std::vector<TextAhead> texts;
  for (auto kind : {AdvertScreen::Kind::AppOpen, AdvertScreen::Kind::Interstitial, AdvertScreen::Kind::Rewarded}) {
    // A card that does not load is said when its advert is to be shown.
    auto card = Resources::TryLoad<Template>(AdvertScreen::TemplatePath(kind)).asset;
    if (!card) continue;
    ListUnready(card->tree(), pictures);
    ListAhead(card->tree(), texts);
    // Moved only after both lists have been read from the card. Holding it here keeps the template
    // loaded after this method ends.
    cards_.push_back(std::move(card));
  }
  StartRoutine(PaintAhead(std::move(pictures), std::move(texts)));
}

void Advertisements::ContinueConsentFlow() {
  if (selectedAdvertiser) selectedAdvertiser->ContinueConsentFlow();
}

// A key that was never written reads as 0, so adverts are on until RemoveAds(true) stores 1.
bool Advertisements::CanShowAds() const { return Prefs::GetInt(removeAds, 0) == 0; }

void Advertisements::RemoveAds(bool remove) {
  Prefs::SetInt(removeAds, remove ? 1 : 0);
  // A banner already up goes at once. RemoveAds(false) brings none back by itself; that takes a
  // new ShowBanner.
  if (remove) HideBanner();
}

bool Advertisements::CanShowConsent() { return Prefs::GetInt(CAN_SHOW_CONSENT, 0) == 0; }

void Advertisements::SetCanShowConsent(bool value) {
  // Stored the other way round: 0 means the dialog may be shown, so a first start with no stored
  // value allows it.
  Prefs::SetInt(CAN_SHOW_CONSENT, value ? 0 : 1);
  Prefs::Save();
}

void Advertisements::ShowInterstitial(std::function<void()> InterstitialClosed, const std::string& Placement,
                                      bool autoDisableLoading) {
  // Counted before the checks, so requests that are turned down are included.
  ++interstitialRequests;
  Log::Info("Interstitial requested for '" + Placement + "'");
  if (!SdkAutoInitializer::AdsEnabled() || !CanShowAds()) {
    // The caller's flow goes on as if an advert had closed. Such a request sends no analytics
    // event.
    if (InterstitialClosed) InterstitialClosed();
    return;
  }
  if (!selectedAdvertiser) return;
  Log::Info("Interstitial loaded from " + selectedAdvertiser->ToString());
  bool shown = selectedAdvertiser->ShowInterstitial(std::move(InterstitialClosed), Placement, autoDisableLoading);
  // Sent for a refusal too, with 0; the event below goes out only for an advert that was shown.
  AnalyticsManager::LogEventShowInterstitial(shown ? 1 : 0, Placement);
  if (shown) AnalyticsManager::LogEventImpdauInterPassed();
}

// The removal flag is not asked here: a player who removed adverts can still earn rewards from
// videos.
bool Advertisements::ShowRewardedVideo(std::function<void(bool)> CompleteMethod, const std::string& Placement) {
  if (!SdkAutoInitializer::AdsEnabled()) {
    if (CompleteMethod) CompleteMethod(true);
    // False means that no video is playing, not that nothing was paid: the reward has just been
    // given above.
    return false;
  }
  if (!selectedAdvertiser) {
    Log::Warning("No rewarded video available for '" + Placement + "'");
    // CompleteMethod is not called on this path, so no reward is given; the player sees the notice
    // instead.
    if (AdsNotAvailable* notice = AdsNotAvailable::Instance()) notice->Show();
    return false;
  }
  Log::Info("Rewarded video loaded from " + selectedAdvertiser->ToString());
  bool shown = selectedAdvertiser->ShowRewardVideo(std::move(CompleteMethod), Placement);
  AnalyticsManager::LogEventShowReward(shown ? 1 : 0, Placement);
  if (!shown) return false;
  AnalyticsManager::LogEventImpdauRewardPassed();
  return true;
}

void Advertisements::ShowBanner(BannerPosition position, BannerType bannerType) {
  ++bannerRequests;
  if (!SdkAutoInitializer::AdsEnabled() || !CanShowAds()) return;
  // Must come before LoadBanner: a flag left from an earlier HideBanner would stop the retry if
  // this load fails.
  hideBanners = false;
  LoadBanner(position, bannerType);
}

void Advertisements::LoadBanner(BannerPosition position, BannerType bannerType) {
  if (!selectedAdvertiser) {
    isBannerOnScreen = false;
    Log::Error("No Banners Available");
    return;
  }
  Log::Info("Banner loaded from " + selectedAdvertiser->ToString());
  // The adapter may answer later, so the callback holds a Ref and checks it before calling back.
  Ref<Advertisements> self(this);
  selectedAdvertiser->ShowBanner(position, bannerType, [self](bool success, BannerPosition p, BannerType t) {
    if (self) self->BannerDisplayedResult(success, p, t);
  });
}

void Advertisements::BannerDisplayedResult(bool succesfullyDisplayed, BannerPosition position, BannerType bannerType) {
  if (succesfullyDisplayed) {
    isBannerOnScreen = true;
    Log::Info("Banner is on screen");
    return;
  }
  Log::Info("Banner failed to load -> trying another advertiser");
  // A failed load is repeated with the same position and type until one succeeds or HideBanner has
  // set this flag.
  if (hideBanners) {
    Log::Info("Stop Loading Banners");
    return;
  }
  LoadBanner(position, bannerType);
}

void Advertisements::HideBanner() {
  Log::Info("Hide Banners");
  // Set before the adapter is told to hide, so a failure reported during that call does not start
  // another load.
  hideBanners = true;
  if (selectedAdvertiser) selectedAdvertiser->HideBanner();
  isBannerOnScreen = false;
}

bool Advertisements::IsInterstitialAvailable() {
  return CanShowAds() && selectedAdvertiser && selectedAdvertiser->IsInterstitialAvailable();
}

bool Advertisements::IsRewardVideoAvailable() {
  return selectedAdvertiser && selectedAdvertiser->IsRewardVideoAvailable();
}

// One adapter serves all three kinds, so the three getters give the same pointer, null while no
// adapter is set up.
ICustomAds* Advertisements::GetInterstitialAdvertiser() const { return advertiser ? advertiser->advertiserScript : nullptr; }
ICustomAds* Advertisements::GetRewardedVideoAdvertiser() const { return GetInterstitialAdvertiser(); }
ICustomAds* Advertisements::GetBannerAdvertiser() const { return GetInterstitialAdvertiser(); }

void Advertisements::Reflect(TypeBuilder<Advertisements>& t) {
  // These values are read during ContinueInitialization, so changing them after Initialize has no
  // effect on the adapter already chosen.
  t.Field("isTestAds", &Advertisements::isTestAds)
      .Field("enableConsentFlow", &Advertisements::enableConsentFlow)
      .Field("enableDebugger", &Advertisements::enableDebugger)
      .Field("typeAdvertiser", &Advertisements::typeAdvertiser)
      .Field("advertisers", &Advertisements::advertisers);
}

}  // namespace Korvan::Ads

REGISTER_COMPONENT(Korvan::Ads::Advertisements)
