#include "framework/ads/Advertisements.hpp"

#include "framework/app/SdkAutoInitializer.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/log/Log.hpp"

namespace Korvan::Ads {

// No mediation adapter is built into this game yet, so initialising finds none.
void Advertisements::Initialize() {
  Log::Info("Initialize Korvan.Ads.Advertisements");
  if (initialized) return;
  Log::Warning("Korvan - Failed to Set up Mobile Ads - UnKnow type Advertiser");
  initialized = true;
}

void Advertisements::ShowInterstitial(std::function<void()> InterstitialClosed,
                                      const std::string& Placement, bool) {
  ++interstitialRequests;
  Log::Info("Interstitial requested for '" + Placement + "'");
  // Without an adapter nothing answers, as with a real facade that found none.
  if (SdkAutoInitializer::AdsEnabled()) return;
  if (InterstitialClosed) InterstitialClosed();
}

bool Advertisements::ShowRewardedVideo(std::function<void(bool)> CompleteMethod,
                                       const std::string& Placement) {
  if (!SdkAutoInitializer::AdsEnabled()) {
    if (CompleteMethod) CompleteMethod(true);
    return false;
  }
  Log::Warning("No rewarded video available for '" + Placement + "'");
  return false;
}

void Advertisements::ShowBanner(BannerPosition, BannerType) {
  ++bannerRequests;
  if (SdkAutoInitializer::AdsEnabled()) Log::Error("No Banners Available");
}

void Advertisements::Reflect(TypeBuilder<Advertisements>&) {}

}  // namespace Korvan::Ads

REGISTER_COMPONENT(Korvan::Ads::Advertisements)
