/*
 * Brings Firebase up in a chain of asynchronous steps and forwards analytics calls once that chain
 * has succeeded. Initialize checks the dependencies, moves to the main thread and calls
 * InitializeFirebase, which registers the defaults before it fetches. A successful fetch sets the
 * second of the two flags that IsFirebaseReady tests, and the log and property methods ask that
 * test before they touch the SDK.
 */
#include "framework/analytics/FirebaseManager.hpp"

#include "framework/analytics/AnalyticsManager.hpp"
#include "framework/app/GameMessages.hpp"
#include "framework/app/GameUtils.hpp"
#include "platform/log/Log.hpp"

namespace Korvan {

void FirebaseManager::Initialize() {
  Log::Info("Initialize Korvan.FirebaseManager");
  if (!firebaseRemoteConfigManager) firebaseRemoteConfigManager = std::make_unique<FirebaseRemoteConfigManager>();
  // Held weakly, so a check that finishes after the queue has gone stops at the failed lock
  // instead of keeping the queue alive.
  std::weak_ptr<MainThreadQueue> mainThread = Engine::Current().mainThread();
  Ref<FirebaseManager> self(this);
  Firebase::FirebaseApp::CheckAndFixDependenciesAsync([mainThread, self](Firebase::DependencyStatus status) {
    auto queue = mainThread.lock();
    if (!queue) return;
    // Posting moves the rest to the main thread, whichever thread the check answers on.
    queue->Post([self, status] {
      if (!self) return;
      self->dependencyStatus = status;
      std::string name(Firebase::DependencyStatusName(status));
      if (status != Firebase::DependencyStatus::Available) {
        Log::Error("Could not resolve all Firebase dependencies: " + name);
        return;
      }
      self->InitializeFirebase();
      AnalyticsManager::SetUserPropertyDayPlaying();
      Log::Info("Firebase dependencyStatus: " + name);
    });
  });
}

void FirebaseManager::InitializeFirebase() {
  // Half of the gate: events are still dropped until the fetch sets isRemoteConfigReady_ as well.
  isLoaded = true;
  FirebaseRemoteConfigManager::SetupDefaultConfigs();
  Ref<FirebaseManager> self(this);
  FetchData([self] {
    Log::Info("Fetch Success");
    // A failed or throttled fetch does not run this callback, so the flag keeps its value and no
    // Initialized message is raised.
    if (self) self->isRemoteConfigReady_ = true;
    GameUtils::RaiseMessage(GameMessages::FirebaseMessage{FirebaseAction::Initialized});
  });
}

void FirebaseManager::FetchData(std::function<void()> successCallback) {
  // Covers a fetch asked for before Initialize has made the manager.
  if (!firebaseRemoteConfigManager) firebaseRemoteConfigManager = std::make_unique<FirebaseRemoteConfigManager>();
  firebaseRemoteConfigManager->FetchData(std::move(successCallback));
}

Firebase::ConfigValue FirebaseManager::GetConfigValue(const std::string& key) {
  return FirebaseRemoteConfigManager::GetValues(key);
}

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
