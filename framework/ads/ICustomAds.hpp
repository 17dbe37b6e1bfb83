#pragma once
// What the adverts facade asks of a mediation adapter.

#include <functional>
#include <string>
#include <vector>

#include "framework/ads/AdTypes.hpp"

namespace Korvan::Ads {

class ICustomAds {
 public:
  using DisplayResultCallback = std::function<void(bool, BannerPosition, BannerType)>;

  virtual ~ICustomAds() = default;
  virtual void InitializeAds(const std::vector<AdvertiserSettings>& PlatformSettings, bool enableTestAd,
                             bool enableDebugger, bool enableConsent) = 0;
  virtual void ContinueConsentFlow() = 0;
  virtual bool IsRewardVideoAvailable() = 0;
  // True when a video is being shown.
  virtual bool ShowRewardVideo(std::function<void(bool)> CompleteMethod, const std::string& Placement) = 0;
  virtual bool IsInterstitialAvailable() = 0;
  // True when an interstitial will be shown.
  virtual bool ShowInterstitial(std::function<void()> InterstitialClosed, const std::string& Placement,
                                bool autoDisableLoading) = 0;
  virtual bool IsBannerAvailable() = 0;
  virtual void ShowBanner(BannerPosition position, BannerType bannerType, DisplayResultCallback DisplayResult) = 0;
  virtual void HideBanner() = 0;
  // The adapter as logs name it: its object and class.
  virtual std::string ToString() const = 0;
};

}  // namespace Korvan::Ads
