#pragma once
// A headless engine on the virtual clock, for tests that step frames.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/engine/Engine.hpp"
#include "platform/services/PlatformServices.hpp"

// A headless engine on the shipped content pack that keeps its store and files in `dataDir`.
inline std::unique_ptr<Engine> ShippedContentEngine(const std::filesystem::path& dataDir) {
  EngineSettings settings;
  settings.dataDir = dataDir;
  settings.contentRoot = std::filesystem::path(RIDDLET_SOURCE_DIR) / "content";
  return MakePlatformEngine(settings);
}

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : engine(MakePlatformEngine()) {}
  std::unique_ptr<Engine> engine;
};
