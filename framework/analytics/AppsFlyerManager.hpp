#pragma once
// Starts the attribution SDK and receives its conversion and deep-link attribution callbacks,
// which are only logged. The advert-funnel events are built by the analytics catalogue.

#include <string>

#include "framework/app/IService.hpp"
#include "framework/app/Singleton.hpp"
#include "platform/sdk/Attribution.hpp"

template <typename T>
class TypeBuilder;

namespace Korvan {

class AppsFlyerManager : public Singleton<AppsFlyerManager>,
                         public IService,
                         public AttributionReceiver {
 public:
  std::string devKey;  // authored; never logged
  std::string appID;
  bool isDebug = false;
  bool getConversionData = false;

  // No guard: a second call initialises and starts the SDK again.
  void Initialize() override;

  void onConversionDataSuccess(const std::string& conversionData) override;
  void onConversionDataFail(const std::string& error) override;
  void onAppOpenAttribution(const std::string& attributionData) override;
  void onAppOpenAttributionFailure(const std::string& error) override;

  static void Reflect(TypeBuilder<AppsFlyerManager>& t);
};

}  // namespace Korvan
