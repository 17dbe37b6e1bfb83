#pragma once
// App-open adverts: shown when the loading screen ends and when the app comes back. With the
// start-up switch enableAppOpenAd off, as this game ships for now, a show request is answered
// at once as closed. The tiered adapter comes with the adverts work.
#include <functional>

#include "framework/app/IService.hpp"
#include "framework/app/Singleton.hpp"

template <typename T>
class TypeBuilder;

namespace Korvan::Ads {

class AppOpenAdManager : public Korvan::Singleton<AppOpenAdManager>, public IService {
 public:
  bool initialized = false;

  void Initialize() override;
  bool IsAppOpenAdAvailable() const;
  // With the switch off: calls `closed` and returns true.
  bool ShowAppOpenAd(std::function<void()> closed);

  static void Reflect(TypeBuilder<AppOpenAdManager>& t);
};

}  // namespace Korvan::Ads
