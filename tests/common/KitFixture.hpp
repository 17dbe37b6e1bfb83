#pragma once
// An engine over a small content pack of synthesised clips and a persisted store, which a test
// can restart to see what the player finds on the next run.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/Engine.hpp"
#include "platform/services/PlatformServices.hpp"
#include "tests/support/TempDir.hpp"

class KitTest : public ::testing::Test {
 protected:
  KitTest() {
    Write("Sounds/bg.json", Tone(3.0));
    Write("Sounds/theme.json", Tone(3.0));
    Write("Sounds/clap.json", Tone(2.0));
    Write("Sounds/click.json", Tone(0.1));
    Write("Sound Table.json",
          R"({ "click": "Sounds/click", "bg": "Sounds/bg", "clap": "Sounds/clap" })");
    Restart();
  }

  void Write(const std::string& path, const std::string& text) const {
    std::filesystem::path file = content.path() / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }

  // A new run on the same store; the old engine and everything in it are gone first.
  void Restart() {
    engine.reset();
    EngineSettings settings;
    settings.contentRoot = content.path();
    settings.dataDir = data.path();
    engine = MakePlatformEngine(settings);
  }

  static std::string Tone(double seconds) {
    return R"({ "kind": "tone", "frequency": 440, "duration": )" + std::to_string(seconds) + " }";
  }

  TempDir content;
  TempDir data;
  std::unique_ptr<Engine> engine;
};
