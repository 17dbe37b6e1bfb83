#include "framework/app/SdkAutoInitializer.hpp"

#include "platform/content/Reflect.hpp"

namespace Korvan {

bool SdkAutoInitializer::AppOpenAdsEnabled() {
  SdkAutoInitializer* config = Instance();
  return config && config->enableAppOpenAd;
}

bool SdkAutoInitializer::AdsEnabled() {
  SdkAutoInitializer* config = Instance();
  return config && config->enableAds;
}

void SdkAutoInitializer::Reflect(TypeBuilder<SdkAutoInitializer>& t) {
  t.Field("enableAppOpenAd", &SdkAutoInitializer::enableAppOpenAd)
      .Field("enableAds", &SdkAutoInitializer::enableAds)
      .Field("policyLink", &SdkAutoInitializer::policyLink);
}

}  // namespace Korvan

REGISTER_COMPONENT(Korvan::SdkAutoInitializer)
