#include "framework/ads/AppOpenAdManager.hpp"

#include "framework/app/SdkAutoInitializer.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/log/Log.hpp"

namespace Korvan::Ads {

// No app-open adapter is built into this game yet, so none is set up.
void AppOpenAdManager::Initialize() {
  Log::Info("Initialize Korvan.Ads.AppOpenAdManager");
  if (initialized) return;
  Log::Warning("Korvan - Failed to Set up AOA Ads - UnKnow type Advertiser");
  initialized = true;
}

bool AppOpenAdManager::IsAppOpenAdAvailable() const { return false; }

bool AppOpenAdManager::ShowAppOpenAd(std::function<void()> closed) {
  if (!SdkAutoInitializer::AppOpenAdsEnabled()) {
    if (closed) closed();
    return true;
  }
  return false;
}

void AppOpenAdManager::Reflect(TypeBuilder<AppOpenAdManager>&) {}

}  // namespace Korvan::Ads

REGISTER_COMPONENT(Korvan::Ads::AppOpenAdManager)
