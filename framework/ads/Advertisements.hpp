#pragma once
// The one place game code asks for adverts: interstitials between levels, rewarded videos that
// open a hint or pay Brain points, and the bottom banner. It owns the remove-adverts flag, sets
// up one mediation adapter, and reports every interstitial and rewarded request to analytics.
// With the start-up switch enableAds off nothing is shown: an interstitial request is answered
// as closed at once and a rewarded request pays out at once.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/ads/AdTypes.hpp"
#include "framework/ads/ICustomAds.hpp"
#include "framework/app/IService.hpp"
#include "framework/app/Singleton.hpp"
#include "platform/routine/Routine.hpp"

class Template;
template <typename T>
class TypeBuilder;
template <typename S>
class StructBuilder;

namespace Korvan::Ads {

// A mediation network as authored: which one and its per-platform settings.
struct AdvertiserEntry {
  SupportedAdvertisers advertiser = SupportedAdvertisers::None;
  std::vector<AdvertiserSettings> advertiserSettings;

  static void Reflect(StructBuilder<AdvertiserEntry>& t);
};

// The configuration actually used.
struct Advertiser {
  Advertiser(ICustomAds* advertiserScript, SupportedAdvertisers advertiser, std::vector<AdvertiserSettings> settings)
      : advertiserScript(advertiserScript), advertiser(advertiser), advertiserSettings(std::move(settings)) {}
  ICustomAds* advertiserScript;  // a component of the facade's own object
  SupportedAdvertisers advertiser;
  std::vector<AdvertiserSettings> advertiserSettings;
};

class Advertisements : public Korvan::Singleton<Advertisements>, public IService {
 public:
  static constexpr const char* removeAds = "REMOVE_ADS";
  static constexpr const char* CAN_SHOW_CONSENT = "CAN_SHOW_CONSENT";

  bool initialized = false;
  bool isTestAds = false;
  bool enableConsentFlow = false;
  bool enableDebugger = false;
  SupportedAdvertisers typeAdvertiser = SupportedAdvertisers::None;
  std::vector<AdvertiserEntry> advertisers;
  std::optional<Advertiser> advertiser;
  ICustomAds* selectedAdvertiser = nullptr;  // an adapter on this object: lives as long as it
  bool isBannerOnScreen = false;
  bool hideBanners = false;
  // Requests seen this run, for the developer log and the tests.
  int interstitialRequests = 0;
  int bannerRequests = 0;

  void Initialize() override;
  void ContinueConsentFlow();
  // Whether the player has not bought away the adverts.
  bool CanShowAds() const;
  void RemoveAds(bool remove);
  // Whether the consent dialog may be offered; written through to disk.
  static bool CanShowConsent();
  static void SetCanShowConsent(bool value);

  // InterstitialClosed runs at once when nothing is shown, about 1 s after a shown one closes.
  void ShowInterstitial(std::function<void()> InterstitialClosed, const std::string& Placement,
                        bool autoDisableLoading);
  // True when a video is being shown; CompleteMethod(true) runs once the reward is earned.
  bool ShowRewardedVideo(std::function<void(bool)> CompleteMethod, const std::string& Placement);
  void ShowBanner(BannerPosition position, BannerType bannerType);
  void LoadBanner(BannerPosition position, BannerType bannerType);
  void BannerDisplayedResult(bool succesfullyDisplayed, BannerPosition position, BannerType bannerType);
  void HideBanner();
  bool IsBannerOnScreen() const { return isBannerOnScreen; }
  bool IsInterstitialAvailable();
  bool IsRewardVideoAvailable();
  ICustomAds* GetInterstitialAdvertiser() const;
  ICustomAds* GetRewardedVideoAdvertiser() const;
  ICustomAds* GetBannerAdvertiser() const;

  static void Reflect(TypeBuilder<Advertisements>& t);

 private:
  Routine WaitForConsent();
  void ContinueInitialization();
  // Keeps the simulated adverts' cards loaded and readies their pictures and labels one a frame,
  // so that no advert's first frame pays for them.
  void ReadyCards();

  std::vector<std::shared_ptr<const Template>> cards_;
};

}  // namespace Korvan::Ads
