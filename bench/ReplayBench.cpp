// How fast a headless run plays: the shipped levels won one after another by their solution
// scripts, in game seconds per wall second (no screenshots). And what the frame's wait for HTTP
// answers costs when no request is in flight: a headless frame against the same frame that does
// not wait, in the same run (the ratio should be 1).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "bench/ShippedStart.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/script/ScriptPlayer.hpp"
#include "platform/sdk/Simulation.hpp"

namespace {

const std::filesystem::path kSource = RIDDLET_SOURCE_DIR;

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A fresh start, then every catalogued level's solution, each followed by Next.
std::string PlayOfTheShippedLevels(int& levels) {
  auto table = nlohmann::json::parse(Read(kSource / "content" / "LevelTable.json"));
  levels = static_cast<int>(table["levelPrefabs"].size());
  const std::filesystem::path solutions = kSource / "tests" / "solutions";
  std::string script = Read(solutions / "start.script");
  for (const std::string level : table["levelPrefabs"])
    script += Read(solutions / (level + ".script")) + "\n+3.5 press Next\n" + Read(solutions / "interstitial.script");
  return script + "+1.5 quit\n";
}

void BM_HeadlessPlayOfTheShippedLevels(benchmark::State& state) {
  ProbeServer probe;
  int levels = 0;
  std::string text = PlayOfTheShippedLevels(levels);
  double gameSeconds = 0, wallSeconds = 0;
  for (auto _ : state) {
    auto began = std::chrono::steady_clock::now();
    EngineSettings settings;
    settings.contentRoot = kSource / "content";
    settings.screenWidth = 540;
    settings.screenHeight = 960;
    Engine engine(settings);
    engine.Extension<Simulation>().network.probeUrl = probe.url();
    engine.store().SetInt("RateIndexKey", 1 << 30);  // no rate popup in the way of the next tap
    auto script = ParseScript(text, "play", kSource);
    ScriptPlayer player(engine, std::move(*script.script), PlayerServices(engine));
    engine.LoadFirstScene("Main");
    while (!engine.quitRequested() && !player.error()) engine.Step();
    if (player.error()) state.SkipWithError(player.error()->c_str());
    if (engine.store().GetInt("CurrentLevel", 0) != levels) state.SkipWithError("a solution did not win");
    gameSeconds += engine.time().realtimeSinceStartup();
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  }
  state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
}
BENCHMARK(BM_HeadlessPlayOfTheShippedLevels)->Unit(benchmark::kMillisecond)->UseRealTime();

// An empty world's frame, waiting for HTTP answers (headless) or not (window); the reference is
// the second argument.
void BM_FrameWithoutRequests(benchmark::State& state) {
  EngineSettings settings;
  settings.headless = state.range(0) == 1;
  Engine engine(settings);
  for (auto _ : state) engine.Step();
  state.SetLabel(settings.headless ? "waits for answers" : "reference: never waits");
}
BENCHMARK(BM_FrameWithoutRequests)->Arg(1)->Arg(0)->Unit(benchmark::kNanosecond);

}  // namespace
