/*
 * Configures the attribution SDK from the component's authored fields, starts it, and acts as the
 * receiver of its callbacks. Initialize hands this object over as receiver when getConversionData
 * is set and passes null otherwise. The success callbacks log their text and then run it through
 * the SDK's parser, while the failure callbacks just log the error.
 */
#include "framework/analytics/AppsFlyerManager.hpp"

#include "platform/content/Reflect.hpp"

namespace Korvan {

void AppsFlyerManager::Initialize() {
  Log::Info("Initialize AppsFlyerManager");
  Attribution& sdk = Attribution::Instance();
  sdk.SetIsDebug(isDebug);
  sdk.SetHost("", Attribution::kStandardHost);
  // The debug flag and the host are set before this call and StartSDK comes last, so the start
  // runs fully configured.
  sdk.InitSDK(devKey, appID, getConversionData ? this : nullptr);
  sdk.StartSDK();
}

void AppsFlyerManager::onConversionDataSuccess(const std::string& conversionData) {
  Attribution::AFLog("didReceiveConversionData", conversionData);
  Attribution::CallbackStringToDictionary(conversionData);
}

void AppsFlyerManager::onConversionDataFail(const std::string& error) {
  Attribution::AFLog("didReceiveConversionDataWithError", error);
}

void AppsFlyerManager::onAppOpenAttribution(const std::string& attributionData) {
  Attribution::AFLog("onAppOpenAttribution", attributionData);
  Attribution::CallbackStringToDictionary(attributionData);
}

void AppsFlyerManager::onAppOpenAttributionFailure(const std::string& error) {
  Attribution::AFLog("onAppOpenAttributionFailure", error);
}

void AppsFlyerManager::Reflect(TypeBuilder<AppsFlyerManager>& t) {
  t.Field("devKey", &AppsFlyerManager::devKey)
      .Field("appID", &AppsFlyerManager::appID)
      .Field("isDebug", &AppsFlyerManager::isDebug)
      .Field("getConversionData", &AppsFlyerManager::getConversionData);
}

}  // namespace Korvan

REGISTER_COMPONENT(Korvan::AppsFlyerManager)
