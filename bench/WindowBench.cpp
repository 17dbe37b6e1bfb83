// The game in its real window: each frame stepped, drawn and presented as the program does it,
// on level 1 idle and then through the transition to the next level. Run it under a large virtual
// desktop, where the window is 1093 x 1944:
//   xvfb-run -s "-screen 0 3840x2160x24" build/release/bench/riddlet_bench --benchmark_filter=Window
// Goal: 60 frames a second, also during the transition (every frame within 1/60 s).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/ShippedStart.hpp"
#include "core/GameManager.hpp"
#include "platform/render/WorldRenderer.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/services/PlatformServices.hpp"
#include "platform/window/Window.hpp"

namespace {

void BM_WindowFrames(benchmark::State& state) {
  std::string error;
  auto window = Window::Open("Riddlet bench", error);
  if (!window) return state.SkipWithError((error + "; run it under xvfb-run").c_str());
  EngineSettings settings;
  settings.contentRoot = std::filesystem::path(RIDDLET_SOURCE_DIR) / "content";
  settings.dataDir = std::filesystem::temp_directory_path() / "riddlet-bench-window";
  std::filesystem::remove_all(settings.dataDir);
  settings.screenWidth = window->width();
  settings.screenHeight = window->height();
  PlatformEngine engine(settings);
  ProbeServer probe;
  if (std::string failed = PlayToLevel1(engine, probe); !failed.empty())
    return state.SkipWithError(("cannot reach level 1: " + failed).c_str());
  FrameBuffer frame(window->width(), window->height());
  auto& renderer = engine.services().Get<WorldRenderer>();
  renderer.Draw(frame);  // the level on screen, as the frames before showed it
  window->Present(frame);
  const bool transition = state.range(0) != 0;
  std::vector<double> frames;
  for (auto _ : state) {
    if (transition) GameManager::Instance()->NextLevel();
    for (int i = 0; i < 60; ++i) {  // one second of the game: the transition and the new level
      auto start = std::chrono::steady_clock::now();
      window->PumpEvents(engine);
      engine.Step();
      renderer.Draw(frame);
      window->Present(frame);
      frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  }
  std::sort(frames.begin(), frames.end());
  double sum = 0;
  for (double f : frames) sum += f;
  state.counters["mean_ms"] = sum / static_cast<double>(frames.size());
  state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
  state.counters["worst_ms"] = frames.back();
  state.counters["fps"] = 1000.0 * static_cast<double>(frames.size()) / sum;
  state.SetLabel(std::to_string(window->width()) + "x" + std::to_string(window->height()) +
                 (transition ? ", level changes" : ", idle level"));
  std::filesystem::remove_all(settings.dataDir);
}
BENCHMARK(BM_WindowFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
