#pragma once
// An engine over a small content folder of scenes written by the test, started in "Preload".

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/services/PlatformServices.hpp"
#include "tests/support/TempDir.hpp"

class SceneContentTest : public ::testing::Test {
 protected:
  // A scene of one object named after it, with the given components (JSON array items).
  void WriteScene(const std::string& name, const std::string& components = "") const {
    Write("Scenes/" + name + ".json", R"({ "name": ")" + name + R"(", "objects": [ { "name": ")" +
                                          name + R"(", "components": [ )" + components + " ] } ] }");
  }
  void Write(const std::string& path, const std::string& text) const {
    std::filesystem::path file = content.path() / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  void Start(const std::string& firstScene = "Preload") {
    EngineSettings settings;
    settings.contentRoot = content.path();
    engine = MakePlatformEngine(settings);
    engine->LoadFirstScene(firstScene);
  }
  std::string Scene() const { return engine->world().activeScene().name; }

  TempDir content;
  LogCapture log;
  std::unique_ptr<Engine> engine;
};
