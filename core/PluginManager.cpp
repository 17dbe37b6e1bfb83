#include "core/PluginManager.hpp"

#include <memory>

#include "core/GameManager.hpp"
#include "core/LevelTable.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/runtime/StartHooks.hpp"
#include "platform/sdk/FirebaseRemoteConfig.hpp"

namespace {

// Init runs once per engine, when its first scene has loaded.
void InitAfterFirstScene() {
  auto token = std::make_shared<EventToken>();
  *token = Engine::Current().world().sceneLoaded.Subscribe([token](const Scene&) {
    Engine::Current().world().sceneLoaded.Unsubscribe(*token);
    PluginManager::Init();
  });
}

RUN_AT_START(InitAfterFirstScene);

void FetchEnded(Firebase::FetchStatus) {
  Firebase::RemoteConfig::DefaultInstance().ActivateAsync([](bool) {
    std::string value = PluginManager::GetLevelRemote();
    Log::Info("fetch: " + Log::Excerpt(value));
    // An order that does not parse is not cached: it must not outlive the start that received it.
    if (!value.empty() && LevelTable::LevelData::Parse(value)) {
      Engine::Current().files().WriteAllText(GameManager::kLevelSortFile, value);
      Log::Info("Get Remote Value" + Log::Excerpt(value));
    }
    GameManager::SetfetchedValue(true);
  });
}

}  // namespace

std::string PluginManager::RemoteKey() { return "android_data_level_" + std::to_string(buildBundle); }

void PluginManager::Init() { InitFirebase(); }

void PluginManager::InitFirebase() {
  // The check answers on a worker thread; the rest of the attempt belongs to the main thread.
  std::weak_ptr<MainThreadQueue> mainThread = Engine::Current().mainThread();
  Firebase::FirebaseApp::CheckAndFixDependenciesAsync([mainThread](Firebase::DependencyStatus status) {
    auto queue = mainThread.lock();
    if (!queue) return;
    queue->Post([status] {
      if (status != Firebase::DependencyStatus::Available) {
        Log::Error("Could not resolve all Firebase dependencies: " +
                   std::string(Firebase::DependencyStatusName(status)));
        // The start does not wait for an order that can never come: it goes on with the cache.
        GameManager::SetfetchedValue(true);
        return;
      }
      Log::Info("################ Init firebase success ##################");
      Firebase::RemoteConfig::DefaultInstance().SetDefaultsAsync({{RemoteKey(), ""}}, [] {
        Firebase::RemoteConfig::DefaultInstance().FetchAsync(0, FetchEnded);
      });
    });
  });
}

std::string PluginManager::GetLevelRemote() {
  std::string value = Firebase::RemoteConfig::DefaultInstance().GetValue(RemoteKey()).StringValue();
  Log::Info("remote level order: " + Log::Excerpt(value));
  return value;
}
