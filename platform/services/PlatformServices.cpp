/*
 * Fills an engine's service registry with the platform's services, from the simulated outside
 * world up to the SDKs. MakePlatformEngine and the PlatformEngine constructor both build the bare
 * engine first and then pass it to ComposePlatformServices, so both forms get the same services in
 * the same order.
 */
#include "platform/services/PlatformServices.hpp"

#include "platform/audio/AudioSystem.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/haptics/Haptics.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/ColliderIndex2D.hpp"
#include "platform/physics/ColliderSet.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/render/WorldRenderer.hpp"
#include "platform/sdk/AdvertScreen.hpp"
#include "platform/sdk/AppOpenSdk.hpp"
#include "platform/sdk/Attribution.hpp"
#include "platform/sdk/FirebaseAnalytics.hpp"
#include "platform/sdk/FirebaseRemoteConfig.hpp"
#include "platform/sdk/MediationSdk.hpp"
#include "platform/ui/UiLayout.hpp"
#include "platform/ui/UiRenderer.hpp"

void ComposePlatformServices(Engine& engine, Simulation simulation) {
  ServiceRegistry& services = engine.services();
  // Registered first, so the settings are in place before the services below are made. The move
  // spends the parameter; later code has to read the settings from the registry.
  services.Emplace<Simulation>(std::move(simulation));
  services.Emplace<Haptics>();
  services.Emplace<AudioSystem>(engine);
  services.Emplace<WorldRenderer>(engine);
  services.Emplace<UiLayout>();
  services.Emplace<UiRenderer>(engine);  // a pass of the renderer: ends before it
  services.Emplace<ColliderSet<Collider2D>>();
  services.Emplace<ColliderSet<MeshCollider>>();
  services.Emplace<ColliderIndex2D>(engine);
  services.Emplace<AdvertScreen>(engine);
  services.Emplace<Firebase::RemoteConfig>(engine);
  services.Emplace<Firebase::Analytics>(engine);
  services.Emplace<Attribution>(engine);
  services.Emplace<MediationSdk>(engine);
  services.Emplace<AppOpenSdk>(engine);
}

std::unique_ptr<Engine> MakePlatformEngine(EngineSettings settings, Simulation simulation) {
  auto engine = std::make_unique<Engine>(std::move(settings));
  ComposePlatformServices(*engine, std::move(simulation));
  return engine;
}

PlatformEngine::PlatformEngine(EngineSettings settings, Simulation simulation)
    : Engine(std::move(settings)) {
  // The Engine base is complete by the time this body runs, so its registry can already take
  // services.
  ComposePlatformServices(*this, std::move(simulation));
}
