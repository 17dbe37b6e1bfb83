// The game's own frame: level 1 under its HUD at 1080 x 1920, drawn whole, drawn when nothing
// changed, and a stepped frame of the idle level, each next to its references from the same run:
// memset and memcpy of the frame, and SDL2's software renderer on the same draw list.
// Goals: a full redraw at most 2 ms and at most half of SDL2's; a clear at most twice memset.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/SdlFrame.hpp"
#include "bench/ShippedStart.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/DrawList.hpp"
#include "platform/render/WorldRenderer.hpp"
#include "platform/services/PlatformServices.hpp"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

// The game on level 1 playable, with the HUD up; made once for every benchmark.
Engine& GameOnLevel1() {
  static ProbeServer probe;
  static std::unique_ptr<Engine> engine = [] {
    auto e = MakePlatformEngine(ShippedSettings("riddlet-bench-frame", kWidth, kHeight));
    if (std::string error = PlayToLevel1(*e, probe); !error.empty())
      throw std::runtime_error("cannot reach level 1: " + error);
    return e;
  }();
  return *engine;
}

size_t FrameBytes() { return static_cast<size_t>(kWidth) * kHeight * sizeof(Color32); }

double DirtyPixels(const FrameBuffer& frame) {
  double pixels = 0;
  for (const PixelRect& r : frame.dirty()) pixels += static_cast<double>(r.width) * r.height;
  return pixels;
}

// The commands of the last full redraw, for the reference to draw the same frame.
std::optional<size_t> redrawCommands;

// A frame of level 1, drawn once.
struct Level1Frame {
  Level1Frame() { renderer.Draw(frame); }
  Engine& engine = GameOnLevel1();
  WorldRenderer& renderer = engine.services().Get<WorldRenderer>();
  FrameBuffer frame{kWidth, kHeight};
};

void BM_FrameMemset(benchmark::State& state) {
  std::vector<Color32> frame(FrameBytes() / sizeof(Color32));
  int value = 0;
  for (auto _ : state) {
    std::memset(static_cast<void*>(frame.data()), ++value & 0xFF, FrameBytes());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameMemset)->Unit(benchmark::kMillisecond);

void BM_FrameMemcpy(benchmark::State& state) {
  std::vector<Color32> from(FrameBytes() / sizeof(Color32)), to(from.size());
  for (auto _ : state) {
    std::memcpy(static_cast<void*>(to.data()), from.data(), FrameBytes());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMillisecond);

// What the world pass's clear costs: an opaque colour that is not one byte repeated.
void BM_FrameClear(benchmark::State& state) {
  FrameBuffer frame(kWidth, kHeight);
  Rasterizer raster(frame.pixels);
  for (auto _ : state) {
    raster.Clear(Color(0.2f, 0.4f, 0.6f, 1));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameClear)->Unit(benchmark::kMillisecond);

// Everything again: the draw list recorded and replayed over the whole frame.
void BM_Level1FullRedraw(benchmark::State& state) {
  Level1Frame level;
  for (auto _ : state) {
    level.frame.shown.reset();  // as if the frame showed nothing yet
    level.renderer.Draw(level.frame);
  }
  redrawCommands = level.frame.shown->commands().size();
  state.counters["draws"] = static_cast<double>(*redrawCommands);
}
BENCHMARK(BM_Level1FullRedraw)->Unit(benchmark::kMillisecond);

// The reference draws the frame a full redraw draws now, command for command: the benchmarks
// above and this one see the game before the idle step below moves it on.
void BM_Level1SdlSoftwareRenderer(benchmark::State& state) {
  Level1Frame level;  // its first frame is a full redraw
  const DrawList& list = *level.frame.shown;
  SdlFrame sdl(list, kWidth, kHeight);
  if (!sdl.ok()) return state.SkipWithError(SDL_GetError());
  if (sdl.draws() != list.commands().size())
    return state.SkipWithError("the frame holds commands SDL cannot draw");
  if (redrawCommands && *redrawCommands != sdl.draws())
    return state.SkipWithError("not the frame the full redraw drew");
  for (auto _ : state) sdl.Draw();
  state.counters["draws"] = static_cast<double>(sdl.draws());
}
BENCHMARK(BM_Level1SdlSoftwareRenderer)->Unit(benchmark::kMillisecond);

// The same frame again with nothing changed: recorded, compared, nothing drawn.
void BM_Level1UnchangedFrame(benchmark::State& state) {
  Level1Frame level;
  for (auto _ : state) level.renderer.Draw(level.frame);
  state.counters["dirty_pixels"] = DirtyPixels(level.frame);
}
BENCHMARK(BM_Level1UnchangedFrame)->Unit(benchmark::kMillisecond);

// The idle level as the window runs it: one step of the game, then its frame.
void BM_Level1IdleStepAndFrame(benchmark::State& state) {
  Level1Frame level;
  double dirty = 0;
  for (auto _ : state) {
    level.engine.Step();
    level.renderer.Draw(level.frame);
    dirty += DirtyPixels(level.frame);
  }
  state.counters["dirty_pixels"] = benchmark::Counter(dirty, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Level1IdleStepAndFrame)->Unit(benchmark::kMillisecond);

}  // namespace
