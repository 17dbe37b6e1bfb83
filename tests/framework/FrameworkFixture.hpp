#pragma once
// An engine whose scenes are empty, and a way to move to the next one.

#include <string>

#include "platform/log/Log.hpp"
#include "tests/support/EngineFixture.hpp"

class FrameworkTest : public EngineTest {
 protected:
  FrameworkTest() {
    engine->world().SetSceneLoader([](World&, const std::string&) { return true; });
    engine->LoadFirstScene("First");
  }

  // Unloads the current scene and loads an empty one.
  void NextScene() {
    engine->world().LoadScene("Next");
    engine->Step();
  }
};
