#pragma once
// The gate through which the analytics events reach Firebase: open once the bootstrap has loaded
// the SDK and the first remote fetch has succeeded. Until then every gated call is dropped, as
// nothing is queued or retried.

#include <string>
#include <vector>

#include "framework/app/Singleton.hpp"
#include "platform/sdk/FirebaseAnalytics.hpp"

namespace Korvan {

class FirebaseManager : public Singleton<FirebaseManager> {
 public:
  // Set by the bootstrap once the dependencies are resolved and it has started.
  bool isLoaded = false;

  // Set by the bootstrap when the first remote fetch has succeeded.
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
