#pragma once
// Ties app-open adverts to a splash scene's loading: tries one on each progress report, and
// lets the splash move on at once when an app-open advert closes.

#include "framework/app/GameUtils.hpp"
#include "framework/app/SceneAutoLoad.hpp"
#include "platform/runtime/Component.hpp"

template <typename T>
class TypeBuilder;

namespace Korvan::Ads {

class LoadOpenAdsAfterLoadFlashScreen : public Behaviour {
 public:
  Ref<SceneAutoLoad> sceneAutoLoad;  // this object's loader when not authored

  void SkipFlashScreen();

  static void Reflect(TypeBuilder<LoadOpenAdsAfterLoadFlashScreen>& t);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  EventToken progressToken_{};
  MessageSubscription appOpenClosed_;
};

}  // namespace Korvan::Ads
