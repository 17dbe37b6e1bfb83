#pragma once
// The authored start-up switches: which outside services this app uses, read at run time only,
// and how the outside names the app (its store id, its privacy policy).
// It also carries the connectivity poll, and what the start-up routine
// (framework/startup/StartInitialization) keeps between runs.

#include <memory>
#include <string>

#include "framework/app/SceneName.hpp"
#include "framework/app/Singleton.hpp"
#include "platform/reactive/Observable.hpp"
#include "platform/routine/Routine.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Slider.hpp"

template <typename T>
class TypeBuilder;

namespace Korvan {

class SdkAutoInitializer : public Singleton<SdkAutoInitializer> {
 public:
  bool enableAppTrackingTransparency = false;
  bool enableAppOpenAd = false;
  bool enableAds = false;
  bool enableFirebase = false;
  bool enableDebugLog = false;  // whether the log reaches the console during the routine's run
  SceneName sceneNameToLoad = SceneName::Preload;
  float timeLoading = 8;
  // Each wait of the routine ends after this many seconds of real time, with one warning.
  float waitTimeout = 10;
  Ref<Slider> progressBar;
  std::string policyLink;
  // The app's package id in the store; the rate popup's link names it.
  std::string applicationId = "com.korvan.riddlet";
  Subscription internetObservable;

  // The switches of the instance, false when there is none (the game is quitting).
  static bool AppOpenAdsEnabled();
  static bool AdsEnabled();
  static bool FirebaseEnabled();

  // Every 2 s of real time: the no-internet notice follows the device's reachability.
  void CheckInternet();

  static void Reflect(TypeBuilder<SdkAutoInitializer>& t);

 private:
  friend Routine StartInitialization(SdkAutoInitializer& config);
  Tween _tween;  // the progress bar's fill
};

}  // namespace Korvan
