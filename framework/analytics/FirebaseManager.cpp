#include "framework/analytics/FirebaseManager.hpp"

#include "platform/log/Log.hpp"

namespace Korvan {

void FirebaseManager::LogAnalyticsEvent(const std::string& eventName,
                                        const std::string& parameterName, double value) {
  if (IsFirebaseReady()) Firebase::Analytics::Instance().LogEvent(eventName, parameterName, value);
}

void FirebaseManager::LogAnalyticsEvent(const std::string& eventName,
                                        const std::vector<Firebase::Parameter>& parameters) {
  if (!IsFirebaseReady()) {
    Log::Info("LogAnalyticsEvent IsFirebaseReady() = false");
    return;
  }
  Firebase::Analytics::Instance().LogEvent(eventName, parameters);
}

void FirebaseManager::LogAnalyticsEvent(const std::string& eventName) {
  if (IsFirebaseReady()) Firebase::Analytics::Instance().LogEvent(eventName);
}

void FirebaseManager::SetUserProperty(const std::string& propertyName,
                                      const std::string& property) {
  if (IsFirebaseReady()) Firebase::Analytics::Instance().SetUserProperty(propertyName, property);
}

}  // namespace Korvan
