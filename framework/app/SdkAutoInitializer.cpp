/*
 * Reads the start-up switches from the live instance and runs the two-second connectivity poll.
 * The three static getters go through one lookup, which yields false when no instance can be had.
 * Each tick of the poll reports the current state to the notice, whether or not it changed since
 * the last one.
 */
#include "framework/app/SdkAutoInitializer.hpp"

#include "framework/app/InternetNotAvailable.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/engine/Engine.hpp"

namespace Korvan {

namespace {

constexpr float kInternetPollSeconds = 2;

// A pointer to member lets the getters share one null check. Instance() makes an instance when the
// scene has none, and its switches then hold their defaults, all false.
template <typename T>
bool Switch(bool T::*field) {
  T* config = T::Instance();
  return config && config->*field;
}

}  // namespace

bool SdkAutoInitializer::AppOpenAdsEnabled() { return Switch(&SdkAutoInitializer::enableAppOpenAd); }
bool SdkAutoInitializer::AdsEnabled() { return Switch(&SdkAutoInitializer::enableAds); }
bool SdkAutoInitializer::FirebaseEnabled() { return Switch(&SdkAutoInitializer::enableFirebase); }

void SdkAutoInitializer::CheckInternet() {
  // Ends the earlier poll first, so a second call restarts the count instead of leaving two polls
  // running.
  internetObservable.Dispose();
  internetObservable = Observable::Interval(kInternetPollSeconds, TimerClock::Realtime).Subscribe([](long) {
    InternetNotAvailable* notice = InternetNotAvailable::Instance();
    // Null once the notice has been destroyed, so later ticks do nothing.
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
