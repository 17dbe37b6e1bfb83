// The game in its real window at rest: a level nobody touches, after the idle hand has come,
// stepped, drawn, presented and paced as the program's loop does it. Its figure is process CPU
// time per wall second over a fixed number of paced frames, beside SDL's own idle loop (events
// polled, the frame slept away) in the same window and the same run. Level 1 and the three levels
// whose frames at rest cost most (ranked in this run, unpaced) are measured. draw_pct and
// present_pct are the wall time of the drawing and of the presenting alone, so a present that
// dominates under a virtual desktop shows. The top of the ranking and each measured level's
// figures are printed below the report; RIDDLET_BENCH_AT_REST="Level N" skips the ranking and
// measures that level alone for a minute, to profile it.
// Run it under a large virtual desktop, off the cores others measure on:
//   taskset -c 2-14 xvfb-run -s "-screen 0 3840x2160x24" build/release/bench/riddlet_bench
//     --benchmark_filter=WindowAtRest
// Goal: at most 2 % of a core on any level at rest.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/ShippedStart.hpp"
#include "core/DataManager.hpp"
#include "core/LevelManager.hpp"
#include "ui/HandTutorials.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/services/PlatformServices.hpp"
#include "platform/render/WorldRenderer.hpp"
#include "app/FixedSteps.hpp"
#include "platform/window/Window.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPacedFrames = 300;     // five seconds at 60
constexpr int kRankedFrames = 60;     // one second's frames, unpaced, to rank the levels
constexpr double kUntilHand = 21;     // the idle hand comes after 20 s of play
constexpr size_t kHeaviest = 3;
constexpr size_t kListed = 5;         // of the ranking, printed
constexpr int kProfiledFrames = 3600;  // one level alone, a minute at 60

double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Share of a core, in per cent, that `frame` costs run `frames` times, paced or not.
struct Cost {
  double cpuPct = 0;               // process CPU per wall second
  double drawPct = 0, presentPct = 0;  // wall time in drawing, in presenting, per wall second
  double cpuPerFrameMs = 0;
};

// Wall seconds a frame spent drawing and presenting.
struct Spent {
  double draw = 0, present = 0;
};

template <typename Frame>
Cost Measure(int frames, Frame&& frame) {
  Spent spent;
  double cpu = ProcessSeconds();
  auto start = Clock::now();
  for (int i = 0; i < frames; ++i) {
    Spent s = frame();
    spent.draw += s.draw;
    spent.present += s.present;
  }
  double wall = SecondsSince(start);
  cpu = ProcessSeconds() - cpu;
  return {100 * cpu / wall, 100 * spent.draw / wall, 100 * spent.present / wall, 1000 * cpu / frames};
}

// The program's loop without its script and reload: events, due game frames, the frame drawn and
// presented when one ran, the rest of the frame slept.
struct Loop {
  Window& window;
  Engine& engine;
  FrameBuffer& frame;
  FixedSteps steps;

  Spent Frame(bool paced) {
    window.PumpEvents(engine);
    int due = paced ? steps.Due(window.FrameSeconds()) : 1;
    for (int i = 0; i < due; ++i) engine.Step();
    Spent spent;
    if (due > 0) {
      auto start = Clock::now();
      engine.services().Get<WorldRenderer>().Draw(frame);
      spent.draw = SecondsSince(start);
      window.Present(frame);
      spent.present = SecondsSince(start) - spent.draw;
    }
    if (paced) window.Pace(engine.time().targetFrameRate());
    return spent;
  }
};

// SDL's own idle loop in the same window: events polled, then the rest of the frame slept.
Cost SdlIdle(int frames) {
  auto mark = Clock::now();
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
  return Measure(frames, [&] {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    mark += period;
    std::this_thread::sleep_until(mark);
    return Spent{};
  });
}

void BM_WindowAtRest(benchmark::State& state) {
  std::string error;
  auto window = Window::Open("Riddlet bench", error);
  if (!window) return state.SkipWithError((error + "; run it under xvfb-run").c_str());
  PlatformEngine engine(ShippedSettings("riddlet-bench-at-rest", window->width(), window->height()));
  auto dataDir = engine.settings().dataDir;
  ProbeServer probe;
  if (std::string failed = PlayToLevel1(engine, probe); !failed.empty())
    return state.SkipWithError(("cannot reach level 1: " + failed).c_str());
  DataManager::SetIsRated(true);  // no rating popup over the levels it would ask at
  LevelManager& levels = *LevelManager::Instance();
  FrameBuffer frame(window->width(), window->height());
  Loop loop{*window, engine, frame, {}};
  auto atRest = [&](int index) {
    // A jump is no win, so the last level's idle hand would stay on under the next one's.
    for (HandTutorials* hand : engine.world().FindObjectsOfType<HandTutorials>())
      if (Transform* root = hand->transform().parent()) Destroy(&root->gameObject());
    engine.Step();
    levels.JumpToLevel(index);
    engine.StepSeconds(kUntilHand);
    loop.Frame(false);  // the whole level drawn once, as the frames before showed it
    loop.Frame(false);
  };

  struct Ranked {
    int index;
    std::string name;
    double cpuPerFrameMs;
  };
  std::vector<Ranked> ranked;
  Cost sdl, level1, worst;
  std::string worstName;
  const char* alone = std::getenv("RIDDLET_BENCH_AT_REST");
  for (auto _ : state) {
    ranked.clear();
    const int count = static_cast<int>(levels.Table().levelPrefabs.size());
    if (alone) {
      int index = 0;
      while (index < count && levels.Table().LevelName(index) != alone) ++index;
      if (index == count) return state.SkipWithError(("RIDDLET_BENCH_AT_REST: no level named '" + std::string(alone) + "'").c_str());
      atRest(index);
      worst = Measure(kProfiledFrames, [&] { return loop.Frame(true); });
      worstName = levels.CurrentLevelName();
      continue;
    }
    for (int i = 0; i < count; ++i) {
      atRest(i);
      Cost c = Measure(kRankedFrames, [&] { return loop.Frame(false); });
      ranked.push_back({i, levels.CurrentLevelName(), c.cpuPerFrameMs});
    }
    std::sort(ranked.begin(), ranked.end(),
              [](const Ranked& a, const Ranked& b) { return a.cpuPerFrameMs > b.cpuPerFrameMs; });
    for (size_t i = 0; i < std::min(kListed, ranked.size()); ++i)
      std::printf("at rest, ranked %zu: %-9s %.3f ms a frame unpaced\n", i + 1, ranked[i].name.c_str(),
                  ranked[i].cpuPerFrameMs);
    sdl = SdlIdle(kPacedFrames);
    std::printf("at rest, SDL idle:     %.2f %%\n", sdl.cpuPct);
    worst = {};
    std::vector<int> measured;
    auto first = std::find_if(ranked.begin(), ranked.end(), [](const Ranked& r) { return r.name == "Level 1"; });
    if (first != ranked.end()) measured.push_back(first->index);
    for (size_t i = 0; i < std::min(kHeaviest, ranked.size()); ++i) measured.push_back(ranked[i].index);
    for (int index : measured) {
      atRest(index);
      Cost c = Measure(kPacedFrames, [&] { return loop.Frame(true); });
      std::printf("at rest, %-9s paced: %.2f %% (draw %.2f, present %.2f)\n", levels.CurrentLevelName().c_str(),
                  c.cpuPct, c.drawPct, c.presentPct);
      if (levels.CurrentLevelName() == "Level 1") level1 = c;
      if (c.cpuPct >= worst.cpuPct) worst = c, worstName = levels.CurrentLevelName();
    }
  }
  state.counters["sdl_idle_pct"] = sdl.cpuPct;
  state.counters["level1_pct"] = level1.cpuPct;
  state.counters["level1_draw_pct"] = level1.drawPct;
  state.counters["level1_present_pct"] = level1.presentPct;
  state.counters["worst_pct"] = worst.cpuPct;
  state.counters["worst_draw_pct"] = worst.drawPct;
  state.counters["worst_present_pct"] = worst.presentPct;
  std::string heaviest;
  for (size_t i = 0; i < std::min(kHeaviest, ranked.size()); ++i) heaviest += " " + ranked[i].name;
  state.SetLabel(std::to_string(window->width()) + "x" + std::to_string(window->height()) + ", heaviest at rest:" +
                 heaviest + ", worst " + worstName);
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_WindowAtRest)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
