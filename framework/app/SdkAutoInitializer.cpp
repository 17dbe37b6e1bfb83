#include "framework/app/SdkAutoInitializer.hpp"

#include "platform/content/Reflect.hpp"

namespace Korvan {

void SdkAutoInitializer::Reflect(TypeBuilder<SdkAutoInitializer>& t) {
  t.Field("enableAppOpenAd", &SdkAutoInitializer::enableAppOpenAd)
      .Field("enableAds", &SdkAutoInitializer::enableAds)
      .Field("policyLink", &SdkAutoInitializer::policyLink);
}

}  // namespace Korvan

REGISTER_COMPONENT(Korvan::SdkAutoInitializer)
