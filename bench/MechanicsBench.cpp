// One frame of the game scene with a level of each new kind on screen and the finger moving: a
// moving level with an object in hand (Level 22), a pick-item level whose bee follows the finger
// at 24 steps a second (Level 24), and a swipe level with its entry selected and the finger
// short of a swipe (Level 27). The whole frame is game logic here: nothing is drawn. Goal: 1 % of
// a 60 Hz frame, 167 us.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "bench/ShippedStart.hpp"
#include "core/DataManager.hpp"
#include "core/GameManager.hpp"
#include "core/LevelManager.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/Camera.hpp"
#include "platform/services/PlatformServices.hpp"

namespace {

// `level` on screen in the game scene, the finger down on world point (x, y).
void LevelFrame(benchmark::State& state, const char* level, float x, float y) {
  ProbeServer probe;
  EngineSettings settings;
  settings.contentRoot = std::filesystem::path(RIDDLET_SOURCE_DIR) / "content";
  PlatformEngine engine(settings);
  // Consent answered and the loading screen over, as a player starts.
  if (std::string error = PlayToLevel1(engine, probe); !error.empty())
    return state.SkipWithError(("cannot reach level 1: " + error).c_str());
  LevelManager* levels = LevelManager::Instance();
  const auto& names = levels->Table().levelPrefabs;
  // Created as a level change creates it (the network probe after a change is left out).
  DataManager::SetCurrentLevel(static_cast<int>(std::find(names.begin(), names.end(), level) - names.begin()));
  levels->InitLevel();
  engine.StepSeconds(1);
  if (!levels->CurrentLevel() || levels->CurrentLevel()->gameObject().name() != std::string(level) + "(Clone)")
    return state.SkipWithError("the level is not on screen");
  Vector3 at = Camera::main()->WorldToScreenPoint({x, y, 0});
  engine.input().QueuePointerDown({at.x, at.y});
  engine.Step();
  float step = 20;  // pixels a frame, back and forth within 40 of the press: never a swipe
  float dx = 0;
  for (auto _ : state) {
    dx += step;
    if (dx >= 40 || dx <= -40) step = -step;
    engine.input().QueuePointerMove({at.x + dx, at.y + dx * 0.5f});
    engine.Step();
  }
  if (GameManager::IsClickOnUi()) state.SkipWithError("the press landed on the UI");
}

void BM_MovingLevelFrame(benchmark::State& state) { LevelFrame(state, "Level 22", -3.0f, -2.3f); }
void BM_PickItemLevelFrame(benchmark::State& state) { LevelFrame(state, "Level 24", 0, 0); }
void BM_SwipeLevelFrame(benchmark::State& state) { LevelFrame(state, "Level 27", -1.0f, 2.3f); }

BENCHMARK(BM_MovingLevelFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickItemLevelFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwipeLevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
