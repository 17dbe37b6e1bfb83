// How fast a headless run plays: the shipped levels won one after another by their solution
// scripts, in game seconds per wall second (no screenshots). And what the frame's wait for HTTP
// answers costs when no request is in flight: a headless frame against the same frame that does
// not wait, in the same run (the ratio should be 1).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/ShippedStart.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/script/ScriptPlayer.hpp"
#include "platform/sdk/Simulation.hpp"
#include "platform/services/PlatformServices.hpp"
#include "tests/app/ShippedGame.hpp"

namespace {

const std::filesystem::path kSource = RIDDLET_SOURCE_DIR;

// The display numbers at which the level manager of the shipped scene offers the rate popup.
std::vector<int> RateLevels() {
  auto scene = nlohmann::json::parse(shipped::ReadText(kSource / "content" / "Scenes" / "Main.json"));
  for (const auto& object : scene["objects"])
    for (const auto& component : object.value("components", nlohmann::json::array()))
      if (component.value("type", "") == "LevelManager") return component.value("levelRate", std::vector<int>{});
  return {};
}

// A fresh start, then every catalogued level's solution, each followed by Next, and Later where
// the rate popup comes.
std::string PlayOfTheShippedLevels(int& levels) {
  std::vector<std::string> catalogue = shipped::CatalogueLevels();
  std::vector<int> rate = RateLevels();
  levels = static_cast<int>(catalogue.size());
  std::string script = shipped::ReadText(shipped::kSolutions / "start.script");
  for (int i = 0; i < levels; ++i) {
    // Next shows once the win text has typed out, 3.5 s after the last stroke ends.
    std::string solution = shipped::Solution(catalogue[i]);
    script += solution + shipped::After(solution, 3.5) + " press Next\n" + shipped::kInterstitialWatched;
    // Next brings the level shown as i + 2.
    if (std::find(rate.begin(), rate.end(), i + 2) != rate.end()) script += "+0 press Later\n";
  }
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
    PlatformEngine engine(settings);
    engine.services().Get<Simulation>().network.probeUrl = probe.url();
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
  PlatformEngine engine(settings);
  for (auto _ : state) engine.Step();
  state.SetLabel(settings.headless ? "waits for answers" : "reference: never waits");
}
BENCHMARK(BM_FrameWithoutRequests)->Arg(1)->Arg(0)->Unit(benchmark::kNanosecond);

}  // namespace
