#include "framework/app/SdkAutoInitializer.hpp"

#include "framework/ads/Advertisements.hpp"
#include "framework/ads/AppOpenAdManager.hpp"
#include "framework/analytics/FirebaseManager.hpp"
#include "framework/app/AppTrackingTransparency.hpp"
#include "framework/app/InternetNotAvailable.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/runtime/Application.hpp"
#include "platform/runtime/Time.hpp"
#include "platform/runtime/World.hpp"
#include "platform/tween/Tweens.hpp"

namespace Korvan {

namespace {

constexpr float kInternetPollSeconds = 2;

template <typename T>
bool Switch(bool T::*field) {
  T* config = T::Instance();
  return config && config->*field;
}

// Starts the service and waits until `ready` says so, at most `limit` seconds of real time, with
// one warning when the limit ended the wait. The callers name every argument that has a
// destructor: GCC destroys a temporary of a co_await expression twice.
template <typename T, typename Ready>
Routine StartAndWait(T* service, Ready ready, float limit, const std::string& what) {
  Ref<T> kept(service);
  if (kept) kept->Initialize();
  double deadline = Time::realtimeSinceStartup() + limit;
  auto isReady = [&] { return !kept || ready(*kept); };
  auto over = [&] { return isReady() || Time::realtimeSinceStartup() >= deadline - 1e-6; };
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

bool SdkAutoInitializer::AppOpenAdsEnabled() { return Switch(&SdkAutoInitializer::enableAppOpenAd); }
bool SdkAutoInitializer::AdsEnabled() { return Switch(&SdkAutoInitializer::enableAds); }
bool SdkAutoInitializer::FirebaseEnabled() { return Switch(&SdkAutoInitializer::enableFirebase); }

Routine SdkAutoInitializer::StartInitialization() {
  Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
  Time::SetTargetFrameRate(60);
  Log::SetStderr(enableDebugLog);
  CheckInternet();

  if (!progressBar) progressBar = FindObjectOfType<Slider>();
  auto value = std::make_shared<float>(0);
  auto progressBarDone = std::make_shared<bool>(false);
  _tween.Kill();
  Ref<Slider> bar = progressBar;
  _tween = Tweens::To([value] { return *value; },
                      [value, bar](float v) {
                        *value = v;
                        if (bar) bar->SetValue(v);
                      },
                      1.0f, timeLoading)
               .OnComplete([progressBarDone, bar] {
                 *progressBarDone = true;
                 if (bar) bar->SetValue(1);
               });

  Log::Info("=== Step ATT ===");
  if (enableAppTrackingTransparency) {
    std::string what = "tracking authorisation";
    co_await StartAndWait(ATT::AppTrackingTransparency::Instance(),
                          [](ATT::AppTrackingTransparency& att) { return att.initialized; }, waitTimeout, what);
  }

  Log::Info("=== Step LoadSceneAsync ===");
  // Null when the scene cannot be loaded (said in one line): the start goes on in this scene.
  std::shared_ptr<SceneLoadOperation> load = World::Current().LoadSceneAsync(SceneNameText(sceneNameToLoad));
  if (load) load->allowSceneActivation = false;

  Log::Info("=== Step Firebase ===");
  if (enableFirebase) {
    std::string what = "Firebase";
    co_await StartAndWait(FirebaseManager::Instance(), [](FirebaseManager& f) { return f.IsFirebaseReady(); },
                          waitTimeout, what);
  }

  Log::Info("=== Step AOA ===");
  Ref<Ads::AppOpenAdManager> appOpen(Ads::AppOpenAdManager::Instance());
  if (enableAppOpenAd) {
    std::string what = "app-open adverts";
    co_await StartAndWait(appOpen.get(), [](Ads::AppOpenAdManager& m) { return m.initialized; }, waitTimeout, what);
  }

  Log::Info("=== Step Ads ===");
  if (enableAds) {
    std::string what = "adverts";
    co_await StartAndWait(Ads::Advertisements::Instance(), [](Ads::Advertisements& a) { return a.initialized; },
                          waitTimeout, what);
  }

  Log::Info("=== Step LoadSceneAsync Done ===");
  auto loaded = [load] { return !load || load->isDone() || load->progress() >= 0.9f; };
  co_await WaitUntil(loaded);

  Log::Info("=== Step Show AOA ===");
  co_await WaitForSeconds(1);

  // An app-open advert that fails to present ends the wait: the scene is not held back for a
  // close that will never come.
  auto closed = std::make_shared<bool>(false);
  auto showAdvert = [appOpen, closed](std::function<void()> onClosed) {
    if (!appOpen || !appOpen->IsAppOpenAdAvailable()) return false;
    return appOpen->ShowAppOpenAd([closed, onClosed] {
      *closed = true;
      onClosed();
    });
  };
  auto gone = [appOpen, closed] { return *closed || !appOpen || (!appOpen->IsShowingAd() && !appOpen->IsAppOpenAdAvailable()); };
  auto activate = [load] {
    ShowBottomBanner();
    if (load) load->allowSceneActivation = true;
  };
  Tween fill = _tween;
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

void SdkAutoInitializer::CheckInternet() {
  internetObservable.Dispose();
  internetObservable = Observable::Interval(kInternetPollSeconds, TimerClock::Realtime).Subscribe([](long) {
    InternetNotAvailable* notice = InternetNotAvailable::Instance();
    if (!notice) return;
    if (Engine::Current().reachability().Reachable()) notice->HideLoading();
    else notice->ShowLoading();
  });
  internetObservable.AddTo(*this);
}

void SdkAutoInitializer::Reflect(TypeBuilder<SdkAutoInitializer>& t) {
  t.Field("enableAppTrackingTransparency", &SdkAutoInitializer::enableAppTrackingTransparency)
      .Field("enableAppOpenAd", &SdkAutoInitializer::enableAppOpenAd)
      .Field("enableAds", &SdkAutoInitializer::enableAds)
      .Field("enableFirebase", &SdkAutoInitializer::enableFirebase)
      .Field("enableDebugLog", &SdkAutoInitializer::enableDebugLog)
      .Field("sceneNameToLoad", &SdkAutoInitializer::sceneNameToLoad)
      .Field("timeLoading", &SdkAutoInitializer::timeLoading)
      .Field("waitTimeout", &SdkAutoInitializer::waitTimeout)
      .Field("progressBar", &SdkAutoInitializer::progressBar)
      .Field("policyLink", &SdkAutoInitializer::policyLink)
      .Field("applicationId", &SdkAutoInitializer::applicationId);
}

}  // namespace Korvan

REGISTER_COMPONENT(Korvan::SdkAutoInitializer)
