// Every catalogued level under the HUD, as the shipped game shows it. Drawn whole at 1080 x 1920
// and at 1440 x 3200: the heaviest level of each kind next to level 1, a memcpy of the frame and
// SDL2's software renderer on the same draws, all from one run. Then every level played through
// its solution at 1440 x 3200, its win popup and, with Next pressed, the transition to the next
// level, each frame's drawing timed.
// Goals: every level at most 1.5 times level 1 and half of SDL2's; every frame within 8 ms.
// Run it pinned: taskset -c 12,13 riddlet_bench --benchmark_filter=Levels

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/SdlFrame.hpp"
#include "bench/ShippedStart.hpp"
#include "core/DataManager.hpp"
#include "core/LevelBase.hpp"
#include "core/LevelManager.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/WorldRenderer.hpp"
#include "platform/script/ScriptPlayer.hpp"
#include "platform/services/PlatformServices.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

template <typename Fn>
double MedianMs(int runs, Fn&& fn) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    auto start = Clock::now();
    fn();
    times.push_back(MsSince(start));
  }
  std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
  return times[static_cast<size_t>(runs / 2)];
}

// The shipped game at a screen size, on level 1 under its HUD.
struct Game {
  Game(int width, int height) : frame(width, height) {
    engine = MakePlatformEngine(ShippedSettings("riddlet-bench-levels", width, height));
    error = PlayToLevel1(*engine, probe);
    DataManager::SetIsRated(true);  // no rating popup over the levels it would ask at
  }
  ~Game() {
    auto dataDir = engine->settings().dataDir;
    engine.reset();
    std::filesystem::remove_all(dataDir);
  }

  // As this run ordered it.
  int Levels() const { return static_cast<int>(LevelManager::Instance()->Table().levelPrefabs.size()); }
  std::string Name() const { return LevelManager::Instance()->CurrentLevelName(); }
  // The level at `index` of the catalogue on screen, its HUD settled.
  LevelBase* Show(int index) {
    LevelManager::Instance()->JumpToLevel(index);
    for (int i = 0; i < 90; ++i) engine->Step();
    return LevelManager::Instance()->CurrentLevel();
  }
  void Redraw() {
    frame.shown.reset();  // as if the frame showed nothing yet
    renderer().Draw(frame);
  }
  WorldRenderer& renderer() { return engine->services().Get<WorldRenderer>(); }

  ProbeServer probe;
  std::unique_ptr<Engine> engine;
  std::string error;
  FrameBuffer frame;
};

std::string KindName(LevelType type) {
  for (const auto& [name, value] : EnumNames<LevelType>::values)
    if (value == type) return std::string(name);
  return "Unknown";
}

constexpr int kRuns = 7;

// Each level drawn whole, kRuns times; the heaviest of each kind as counters, its level in the
// label, with the ratios to level 1 and to SDL2 on its own draws.
void BM_LevelsFullRedraw(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  Game game(width, height);
  if (!game.error.empty()) return state.SkipWithError(("cannot reach level 1: " + game.error).c_str());
  struct Drawn {
    std::string level, kind;
    double ms = 0, sdlMs = 0;
  };
  std::vector<Drawn> drawn;
  for (auto _ : state) {
    for (int i = 0; i < game.Levels(); ++i) {
      LevelBase* level = game.Show(i);
      if (!level) continue;
      double ms = MedianMs(kRuns, [&] { game.Redraw(); });
      SdlFrame sdl(*game.frame.shown, width, height);
      double sdlMs = sdl.ok() ? MedianMs(kRuns, [&] { sdl.Draw(); }) : 0;
      drawn.push_back({game.Name(), KindName(level->levelType), ms, sdlMs});
      if (std::getenv("RIDDLET_BENCH_TABLE"))
        std::fprintf(stderr, "%dx%d %-9s %-13s %6.2f ms  SDL %6.2f ms  %zu draws\n", width, height,
                     drawn.back().level.c_str(), drawn.back().kind.c_str(), ms, sdlMs,
                     game.frame.shown->size());
    }
  }
  auto first = std::find_if(drawn.begin(), drawn.end(), [](const Drawn& d) { return d.level == "Level 1"; });
  double level1 = first == drawn.end() ? 0 : first->ms;
  std::map<std::string, Drawn> heaviest;  // by kind
  double worstVsLevel1 = 0, worstVsSdl = 0;
  std::string worstLevel;
  for (const Drawn& d : drawn) {
    if (d.ms > heaviest[d.kind].ms) heaviest[d.kind] = d;
    if (level1 > 0 && d.ms / level1 > worstVsLevel1) worstVsLevel1 = d.ms / level1, worstLevel = d.level;
    if (d.sdlMs > 0) worstVsSdl = std::max(worstVsSdl, d.ms / d.sdlMs);
  }
  std::vector<uint32_t> from(static_cast<size_t>(width) * static_cast<size_t>(height)), to(from.size());
  state.counters["memcpy_ms"] = MedianMs(kRuns, [&] {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
    benchmark::ClobberMemory();
  });
  state.counters["level1_ms"] = level1;
  std::string label;
  for (const auto& [kind, d] : heaviest) {
    state.counters[kind + "_ms"] = d.ms;
    state.counters[kind + "_sdl_ms"] = d.sdlMs;
    label += kind + "=" + d.level + " ";
  }
  state.counters["worst_vs_level1"] = worstVsLevel1;
  state.counters["worst_vs_sdl"] = worstVsSdl;
  state.SetLabel(label + "worst=" + worstLevel);
}
BENCHMARK(BM_LevelsFullRedraw)
    ->Args({1080, 1920})
    ->Args({1440, 3200})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Each level played through its solution, its win popup shown and Next pressed, and a second and
// a half of the transition, as the window draws it (only what changed); each frame's drawing timed.
void BM_LevelsWorstFrame(benchmark::State& state) {
  Game game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!game.error.empty()) return state.SkipWithError(("cannot reach level 1: " + game.error).c_str());
  std::vector<double> frames;
  double worst = 0;
  std::string worstWhere;
  int pressed = 0;  // levels whose popup's Next was there to press
  // Plays `script` to its end and `after` frames past it; false on a script error.
  auto play = [&](Script script, int after, const std::string& where) {
    ScriptPlayer player(*game.engine, std::move(script), PlayerServices(*game.engine));
    while (after > 0) {
      game.engine->Step();
      auto start = Clock::now();
      game.renderer().Draw(game.frame);
      double ms = MsSince(start);
      frames.push_back(ms);
      if (ms > worst) worst = ms, worstWhere = where;
      if (ms > 8 && std::getenv("RIDDLET_BENCH_TABLE"))
        std::fprintf(stderr, "over 8 ms: %6.2f ms in %s, %zu draws\n", ms, where.c_str(), game.frame.shown->size());
      if (player.Finished() || player.error()) --after;
    }
    return !player.error();
  };
  // The popup comes delayWin after the win and shows its button once it has opened: Next is
  // tried every half second until it is there (a script's times count from the engine's start).
  auto next = ParseScript("at 0 press Next\n", "next", {});
  auto pressNext = [&](const std::string& where) {
    for (int tries = 0; tries < 16; ++tries) {
      if (play(*next.script, 1, where)) return true;
      play(Script{}, 30, where);
    }
    return false;
  };
  for (auto _ : state) {
    for (int i = 0; i < game.Levels(); ++i) {
      if (!game.Show(i)) continue;
      std::string name = game.Name();
      game.renderer().Draw(game.frame);
      auto parsed = LoadScript(std::filesystem::path(RIDDLET_SOURCE_DIR) / "tests" / "solutions" /
                               (name + ".script"));
      if (!parsed.script) continue;
      play(std::move(*parsed.script), 1, name);
      if (!next.script || !pressNext(name + " won")) continue;
      ++pressed;
      play(Script{}, 90, name + " won, then the next level");
    }
  }
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["next_pressed"] = pressed;
  state.counters["over_8ms"] = static_cast<double>(std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 8; }));
  state.counters["over_16.7ms"] = static_cast<double>(std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 1000.0 / 60; }));
  state.counters["worst_ms"] = worst;
  state.SetLabel("worst in " + worstWhere);
}
BENCHMARK(BM_LevelsWorstFrame)->Args({1440, 3200})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
