/*
 * Connects a scene loader with app-open adverts during the splash. Start subscribes to loading
 * progress and to advert messages; a CLOSED message sets skipMinLoadingTime on the loader, and
 * OnDestroy ends both subscriptions.
 */
#include "framework/ads/LoadOpenAdsAfterLoadFlashScreen.hpp"

#include "framework/ads/AppOpenAdManager.hpp"
#include "framework/app/GameMessages.hpp"
#include "framework/app/GameUtils.hpp"
#include "platform/content/Reflect.hpp"

namespace Korvan::Ads {

void LoadOpenAdsAfterLoadFlashScreen::Start() {
  // An authored loader takes precedence, and the lookup only fills an empty reference. If neither
  // gives one, nothing is subscribed.
  if (!sceneAutoLoad) sceneAutoLoad = GetComponent<SceneAutoLoad>();
  if (!sceneAutoLoad) {
    Log::Error("LoadOpenAdsAfterLoadFlashScreen on '" + gameObject().name() + "': no SceneAutoLoad to follow");
    return;
  }
  progressToken_ = sceneAutoLoad->onLoadingProgress.AddListener([](float) {
    if (AppOpenAdManager* appOpen = AppOpenAdManager::Instance()) appOpen->ShowAOAIfLoadedInLoadingTime();
  });
  Ref<LoadOpenAdsAfterLoadFlashScreen> self(this);
  appOpenClosed_ = GameUtils::AsObservable<GameMessages::AppOpenAdMessage>().Subscribe(
      [self](const GameMessages::AppOpenAdMessage& message) {
        if (self && message.AppOpenAdState == AppOpenAdState::CLOSED) self->SkipFlashScreen();
      });
}

void LoadOpenAdsAfterLoadFlashScreen::OnDestroy() {
  // The loader may be destroyed before this component, so the Ref is tested before the listener is
  // removed.
  if (sceneAutoLoad) sceneAutoLoad->onLoadingProgress.RemoveListener(progressToken_);
  appOpenClosed_.Dispose();
}

void LoadOpenAdsAfterLoadFlashScreen::SkipFlashScreen() {
  if (sceneAutoLoad) sceneAutoLoad->skipMinLoadingTime = true;
}

void LoadOpenAdsAfterLoadFlashScreen::Reflect(TypeBuilder<LoadOpenAdsAfterLoadFlashScreen>& t) {
  t.Field("sceneAutoLoad", &LoadOpenAdsAfterLoadFlashScreen::sceneAutoLoad);
}

}  // namespace Korvan::Ads

REGISTER_COMPONENT(Korvan::Ads::LoadOpenAdsAfterLoadFlashScreen)
