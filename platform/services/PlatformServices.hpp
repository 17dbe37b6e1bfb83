#pragma once
// Registers the platform's services with an engine, in the order they may use each other: the
// simulated outside world, haptics, audio, the renderer and its UI pass, the colliders, the
// advert screen and the SDKs over them.

#include <memory>

#include "platform/engine/Engine.hpp"
#include "platform/sdk/Simulation.hpp"

void ComposePlatformServices(Engine& engine, Simulation simulation = {});

// A new engine with the platform's services, for the fixtures and tools that make engines.
std::unique_ptr<Engine> MakePlatformEngine(EngineSettings settings = {},
                                           Simulation simulation = {});

// The same as a value.
class PlatformEngine : public Engine {
 public:
  explicit PlatformEngine(EngineSettings settings = {}, Simulation simulation = {});
};
