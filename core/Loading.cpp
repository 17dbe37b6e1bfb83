/*
 * Runs the start steps on timers while a bar fills, then asks for an app-open ad if one is ready
 * and reports the end. The caller fills sequence before it calls Invoke with a delay for each
 * step. ServiceRoutine starts the services alongside, and the bar does not wait for it.
 */
#include "core/Loading.hpp"

#include <algorithm>

#include "common/Timer.hpp"
#include "framework/ads/Advertisements.hpp"
#include "framework/ads/AppOpenAdManager.hpp"
#include "framework/analytics/AppsFlyerManager.hpp"
#include "framework/analytics/FirebaseManager.hpp"
#include "framework/app/SdkAutoInitializer.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/log/Log.hpp"
#include "platform/tween/Tweens.hpp"

using Korvan::SdkAutoInitializer;
using Korvan::Ads::Advertisements;
using Korvan::Ads::AppOpenAdManager;
using Zevra::Common::Timer;

void Loading::Invoke(const std::vector<float>& time, std::function<void()> onComplete) {
  float at = 0;
  for (size_t i = 0; i < sequence.size(); ++i) {
    if (i >= time.size()) {
      Log::Error("Loading: no time for start step " + std::to_string(i) + "; it is not run");
      continue;
    }
    // Delays add up: 1, 2 and 0.5 run the steps at 1, 3 and 3.5 s.
    at += time[i];
    Timer::DelayedCall(at, sequence[i]);
  }
  float total = 0;
  for (float t : time) total += t;
  // Those 3.5 s would still give a bar of 8 s; with longer delays the bar lasts as long as their
  // sum.
  total = std::max(total, kMinimumSeconds);

  Ref<Loading> self(this);
  Timer::DelayedCall(total, [self] {
    // Emptied so that another Invoke does not run these steps again.
    if (self) self->sequence.clear();
  });
  auto setWidth = [self](float width) {
    if (self && self->sr) self->sr->sizeDelta = Vector2{width, kBarHeight};
  };
  setWidth(0);
  Tweens::To([self] { return self && self->sr ? self->sr->sizeDelta.x : 0.0f; }, setWidth,
             kBarWidth, total)
      .SetEase(Ease::InOutQuad)
      .OnComplete([onComplete = std::move(onComplete)] {
        AppOpenAdManager* appOpen = AppOpenAdManager::Instance();
        if (appOpen && appOpen->IsAppOpenAdAvailable()) {
          appOpen->ShowAppOpenAd([] {
            if (Advertisements* ads = Advertisements::Instance())
              ads->ShowBanner(Korvan::Ads::BannerPosition::BOTTOM,
                              Korvan::Ads::BannerType::SmartBanner);
          });
        }
        // Called right after the ad is requested, without waiting for the ad's own callback, which
        // brings the banner.
        if (onComplete) onComplete();
      });
  StartRoutine(ServiceRoutine());
}

Routine Loading::ServiceRoutine() {
  if (auto* attribution = Korvan::AppsFlyerManager::Instance()) attribution->Initialize();
  // Our addition: the analytics gate opens in the shipped game.
  if (SdkAutoInitializer::FirebaseEnabled()) Korvan::FirebaseManager::Instance()->Initialize();
  Log::Info("=== Step AOA ===");
  if (SdkAutoInitializer::AppOpenAdsEnabled()) {
    AppOpenAdManager* appOpen = AppOpenAdManager::Instance();
    appOpen->Initialize();
    // Named: GCC destroys a temporary of a co_await expression twice.
    auto initialized = [appOpen = Ref<AppOpenAdManager>(appOpen)] { return !appOpen || appOpen->initialized; };
    // The adverts start only after this wait. A manager that has been destroyed ends it too, or
    // the routine would wait for good.
    co_await WaitUntil(initialized);
  }
  Log::Info("=== Step Ads ===");
  if (SdkAutoInitializer::AdsEnabled()) Advertisements::Instance()->Initialize();
}

void Loading::Reflect(TypeBuilder<Loading>& t) { t.Field("sr", &Loading::sr); }

REGISTER_COMPONENT(Loading)
