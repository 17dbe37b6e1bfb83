/*
 * Runs the start-up as one routine: it starts the progress bar's fill, brings up the enabled
 * services one after another, shows an app-open advert if one is available and then releases the
 * loaded scene. The scene loads while the later services start, held back by allowSceneActivation.
 * Each service wait has a time limit, so a service that never gets ready delays the start without
 * stopping it. Flags shared with callbacks live in shared_ptrs, because a callback may run after
 * the routine has moved on.
 */
#include "framework/startup/StartInitialization.hpp"

#include <functional>
#include <memory>
#include <string>

#include "framework/ads/Advertisements.hpp"
#include "framework/ads/AppOpenAdManager.hpp"
#include "framework/analytics/FirebaseManager.hpp"
#include "framework/app/AppTrackingTransparency.hpp"
#include "platform/log/Log.hpp"
#include "platform/runtime/Application.hpp"
#include "platform/runtime/Time.hpp"
#include "platform/runtime/World.hpp"
#include "platform/tween/Tweens.hpp"

namespace Korvan {

namespace {

// Starts the service and waits until `ready` says so, at most `limit` seconds of real time, with
// one warning when the limit ended the wait. The callers name every argument that has a
// destructor: GCC destroys a temporary of a co_await expression twice.
template <typename T, typename Ready>
Routine StartAndWait(T* service, Ready ready, float limit, const std::string& what) {
  Ref<T> kept(service);
  if (kept) kept->Initialize();
  // The count begins once Initialize has returned: with a limit of 10 and a return at second 3,
  // the wait ends at second 13 at the latest.
  double deadline = Time::realtimeSinceStartup() + limit;
  // A service that is null, or destroyed during the wait, counts as ready, so the wait ends
  // without a warning.
  auto isReady = [&] { return !kept || ready(*kept); };
  auto over = [&] { return isReady() || Time::realtimeSinceStartup() >= deadline - 1e-6; };
  // Both lambdas capture by reference, which holds because they live in this routine's frame until
  // the wait is over.
  co_await WaitUntil(over);
  if (!isReady())
    Log::Warning("=== Start-up: " + what + " not ready within " + std::to_string(static_cast<int>(limit)) +
                 " s; going on without it ===");
}

void ShowBottomBanner() {
  if (Ads::Advertisements* ads = Ads::Advertisements::Instance())
    ads->ShowBanner(Ads::BannerPosition::BOTTOM, Ads::BannerType::SmartBanner);
}
}  // namespace

Routine StartInitialization(SdkAutoInitializer& config) {
  Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
  Time::SetTargetFrameRate(60);
  Log::SetStderr(config.enableDebugLog);
  config.CheckInternet();

  if (!config.progressBar) config.progressBar = FindObjectOfType<Slider>();
  auto value = std::make_shared<float>(0);
  auto progressBarDone = std::make_shared<bool>(false);
  // Stops the fill of an earlier run, which would otherwise go on moving the same bar.
  config._tween.Kill();
  Ref<Slider> bar = config.progressBar;
  // The tween runs even without a bar, since its completion is what the path without an early
  // advert waits for.
  config._tween = Tweens::To([value] { return *value; },
                      [value, bar](float v) {
                        *value = v;
                        if (bar) bar->SetValue(v);
                      },
                      1.0f, config.timeLoading)
               .OnComplete([progressBarDone, bar] {
                 *progressBarDone = true;
                 if (bar) bar->SetValue(1);
               });

  Log::Info("=== Step ATT ===");
  if (config.enableAppTrackingTransparency) {
    std::string what = "tracking authorisation";
    co_await StartAndWait(ATT::AppTrackingTransparency::Instance(),
                          [](ATT::AppTrackingTransparency& att) { return att.initialized; }, config.waitTimeout, what);
  }

  Log::Info("=== Step LoadSceneAsync ===");
  // Null when the scene cannot be loaded (said in one line): the start goes on in this scene.
  std::shared_ptr<SceneLoadOperation> load = World::Current().LoadSceneAsync(SceneNameText(config.sceneNameToLoad));
  if (load) load->allowSceneActivation = false;

  Log::Info("=== Step Firebase ===");
  if (config.enableFirebase) {
    std::string what = "Firebase";
    co_await StartAndWait(FirebaseManager::Instance(), [](FirebaseManager& f) { return f.IsFirebaseReady(); },
                          config.waitTimeout, what);
  }

  Log::Info("=== Step AOA ===");
  // Fetched even with the switch off, because the advert step below asks it in either case.
  Ref<Ads::AppOpenAdManager> appOpen(Ads::AppOpenAdManager::Instance());
  if (config.enableAppOpenAd) {
    std::string what = "app-open adverts";
    co_await StartAndWait(appOpen.get(), [](Ads::AppOpenAdManager& m) { return m.initialized; }, config.waitTimeout, what);
  }

  Log::Info("=== Step Ads ===");
  if (config.enableAds) {
    std::string what = "adverts";
    co_await StartAndWait(Ads::Advertisements::Instance(), [](Ads::Advertisements& a) { return a.initialized; },
                          config.waitTimeout, what);
  }

  Log::Info("=== Step LoadSceneAsync Done ===");
  // Activation is still withheld here, so a progress of 0.9 is taken as loaded. With no load at
  // all the wait ends at once.
  auto loaded = [load] { return !load || load->isDone() || load->progress() >= 0.9f; };
  co_await WaitUntil(loaded);

  Log::Info("=== Step Show AOA ===");
  co_await WaitForSeconds(1);

  // An app-open advert that fails to present ends the wait: the scene is not held back for a
  // close that will never come.
  auto closed = std::make_shared<bool>(false);
  // Returns whether the show call was accepted; on false no close will follow, so the caller must
  // not wait for one.
  auto showAdvert = [appOpen, closed](std::function<void()> onClosed) {
    if (!appOpen || !appOpen->IsAppOpenAdAvailable()) return false;
    return appOpen->ShowAppOpenAd([closed, onClosed] {
      *closed = true;
      onClosed();
    });
  };
  // An advert that is available but not yet showing keeps the wait going. One that is neither
  // showing nor available, with closed still false, ends it and leads to the warning.
  auto gone = [appOpen, closed] { return *closed || !appOpen || (!appOpen->IsShowingAd() && !appOpen->IsAppOpenAdAvailable()); };
  auto activate = [load] {
    ShowBottomBanner();
    if (load) load->allowSceneActivation = true;
  };
  // Closing the early advert completes the fill at once, instead of letting the bar run out its
  // timeLoading.
  Tween fill = config._tween;
  // First try, possibly before the bar is full. If it shows nothing, the rest of the fill gives an
  // advert more time to arrive, and a second try follows.
  if (showAdvert([fill]() mutable { fill.Complete(); })) {
    co_await WaitUntil(gone);
    if (!*closed) Log::Warning("=== Start-up: the app-open advert did not present; the scene goes on ===");
    activate();
    co_return;
  }
  auto filled = [progressBarDone] { return *progressBarDone; };
  co_await WaitUntil(filled);
  if (showAdvert([] {})) {
    co_await WaitUntil(gone);
    if (!*closed) Log::Warning("=== Start-up: the app-open advert did not present; the scene goes on ===");
  }
  activate();
}

}  // namespace Korvan
