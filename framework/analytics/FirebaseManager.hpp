#pragma once
// Brings Firebase up for the framework (dependency check, remote-config defaults, the first
// fetch) and is the gate through which the analytics events reach it: open once the SDK has
// loaded and the first remote fetch has succeeded. Until then every gated call is dropped, as
// nothing is queued or retried.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/analytics/FirebaseRemoteConfigManager.hpp"
#include "framework/app/IService.hpp"
#include "framework/app/Singleton.hpp"
#include "platform/sdk/FirebaseAnalytics.hpp"
#include "platform/sdk/FirebaseRemoteConfig.hpp"

namespace Korvan {

class FirebaseManager : public Singleton<FirebaseManager>, public IService {
 public:
  // Set once the dependencies are resolved and the bootstrap has started.
  bool isLoaded = false;
  Firebase::DependencyStatus dependencyStatus = Firebase::DependencyStatus::UnavailableOther;
  std::unique_ptr<FirebaseRemoteConfigManager> firebaseRemoteConfigManager;

  // The dependency check, then InitializeFirebase and the days-played count.
  void Initialize() override;
  // Registers the defaults and fetches; the gate opens when the fetch succeeds.
  void InitializeFirebase();
  void FetchData(std::function<void()> successCallback);
  static Firebase::ConfigValue GetConfigValue(const std::string& key);

  bool IsRemoteConfigReady() const { return isRemoteConfigReady_; }
  void SetIsRemoteConfigReady(bool ready) { isRemoteConfigReady_ = ready; }

  bool IsFirebaseReady() const { return isLoaded && isRemoteConfigReady_; }

  // Dropped silently while the gate is closed.
  void LogAnalyticsEvent(const std::string& eventName, const std::string& parameterName,
                         double value);
  // Dropped with one log line while the gate is closed.
  void LogAnalyticsEvent(const std::string& eventName,
                         const std::vector<Firebase::Parameter>& parameters);
  // Dropped silently while the gate is closed.
  void LogAnalyticsEvent(const std::string& eventName);
  // Dropped silently while the gate is closed.
  void SetUserProperty(const std::string& propertyName, const std::string& property);

 private:
  bool isRemoteConfigReady_ = false;
};

}  // namespace Korvan
