// The shipped game: from nothing to the first frame of the game scene (the loading screen on
// screen; the game's own timed waits are not part of it), and one level change for each shipped
// level (create the new level, apply its texts, begin it, and the frame that destroys the old
// one). Goals: 100 ms for the start, 2 ms for a level change.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/DataManager.hpp"
#include "core/LevelManager.hpp"
#include "core/LocalizeManager.hpp"
#include "platform/content/Resources.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/sdk/Simulation.hpp"
#include "platform/services/PlatformServices.hpp"

namespace {

EngineSettings GameSettings() {
  EngineSettings settings;
  settings.contentRoot = std::filesystem::path(RIDDLET_SOURCE_DIR) / "content";
  settings.screenWidth = 540;
  settings.screenHeight = 960;
  return settings;
}

void BM_StartToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    PlatformEngine engine(GameSettings());
    engine.LoadFirstScene("Main");
    engine.Step();
    benchmark::DoNotOptimize(engine.world().Objects().size());
  }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond);

// The same from the outside: the program started headless for one frame, to its exit; its
// reference is the same binary's --help, which loads the same libraries and does nothing.
// Goal: at most 1.6 times --help.
void BM_ProcessStartToFirstFrame(benchmark::State& state) {
  std::string binary = std::string(RIDDLET_BINARY_DIR) + "/app/riddlet";
  std::string content = std::string(RIDDLET_SOURCE_DIR) + "/content";
  std::string data = (std::filesystem::temp_directory_path() / "riddlet-bench-start").string();
  std::vector<std::string> args{binary, "--headless", "--content", content, "--data-dir", data,
                                "--seconds", "0.016", "--log", "/dev/null"};
  if (state.range(0) == 0) args = {binary, "--help"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), nullptr) != 0) {
      state.SkipWithError("cannot start the program");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
  }
  posix_spawn_file_actions_destroy(&quiet);
  std::filesystem::remove_all(data);
  state.SetLabel(state.range(0) == 0 ? "--help (reference)" : "first frame");
}
BENCHMARK(BM_ProcessStartToFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The game scene with its level flow set up and the first level on.
struct GameLevels {
  explicit GameLevels(EngineSettings settings = GameSettings())
      : engine(MakePlatformEngine(std::move(settings))) {
    engine->LoadFirstScene("Main");
    engine->Step();
    levels = LevelManager::Instance();
    LocalizeManager::Instance()->Init();
    levels->Init("");
    count = static_cast<int>(levels->Table().levelPrefabs.size());
  }
  std::unique_ptr<Engine> engine;
  LevelManager* levels = nullptr;
  int count = 0;
};

void BM_LevelChange(benchmark::State& state) {
  GameLevels game;
  Engine& engine = *game.engine;
  LevelManager* levels = game.levels;
  int count = game.count, index = 0;
  for (auto _ : state) {
    DataManager::SetCurrentLevel(index);
    index = (index + 1) % count;
    levels->InitLevel();
    engine.Step();  // the old level goes at the end of the frame: a change costs one frame more

  }
  state.counters["levels"] = count;
}
BENCHMARK(BM_LevelChange)->Unit(benchmark::kMicrosecond);

// A first visit: each level's template and assets dropped before it is created. range(0) = 1
// prepares it first, as the win popup does, outside the clock.
void BM_LevelChangeFirstVisit(benchmark::State& state) {
  GameLevels game;
  Engine& engine = *game.engine;
  LevelManager* levels = game.levels;
  engine.Step();
  int count = game.count, index = 0, round = 0;
  double slowest = 0;  // once every level was visited once (fonts and the like are warm)
  for (auto _ : state) {
    state.PauseTiming();
    DataManager::SetCurrentLevel(index);
    index = (index + 1) % count;
    Resources::UnloadUnusedAssets();
    if (state.range(0)) levels->PrepareLevel();
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    levels->InitLevel();
    engine.Step();
    double took = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    if (++round > count) slowest = std::max(slowest, took);
  }
  state.counters["slowest_us"] = slowest;
  state.SetLabel(state.range(0) ? "prepared under the win popup" : "unprepared");
}
BENCHMARK(BM_LevelChangeFirstVisit)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Resident memory in MB and threads alive, from /proc.
double ResidentMegabytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}
int Threads() {
  int threads = 0;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::sscanf(line, "Threads: %d", &threads) == 1) break;
    std::fclose(f);
  }
  return threads;
}

// 3,000 level changes one frame apart while every probe hangs, as the window runs them (frames
// do not wait for answers), each dropping the assets nothing holds any more as the game does.
// The spread of memory on one level, each time it comes round over the last 2,800 changes, shows
// whether memory keeps growing once the heap has held the largest levels (which may come after
// the tenth). Goals: memory flat after the first ten (at most 5 MB more), threads
// bounded, the engine gone within 100 ms. range(0) 0: the probe's address never answers;
// 1: the probe names a host, whose lookup hangs when run under tools/silent-dns.sh (and fails at
// once otherwise).
void BM_FastLevelChanges(benchmark::State& state) {
  const bool named = state.range(0) != 0;
  for (auto _ : state) {
    EngineSettings settings = GameSettings();
    settings.headless = false;
    GameLevels game(settings);
    game.engine->services().Get<Simulation>().network.probeUrl =
        named ? "http://probe.riddlet.invalid/generate_204" : "http://10.255.255.1/generate_204";
    auto& engine = game.engine;
    LevelManager* levels = game.levels;
    int count = game.count;
    double after10 = 0, settledLow = 1e9, settledHigh = 0;
    int mostThreads = 0;
    for (int i = 0; i < 3000; ++i) {
      DataManager::SetCurrentLevel(i % count);
      levels->LoadNewLevel();
      Resources::UnloadUnusedAssets();  // as the win popup's Next does
      engine->Step();
      if (i == 9) after10 = ResidentMegabytes();
      if (i >= 200 && i % count == count - 1) {  // the same level each time
        double now = ResidentMegabytes();
        settledLow = std::min(settledLow, now);
        settledHigh = std::max(settledHigh, now);
      }
      mostThreads = std::max(mostThreads, Threads());
    }
    state.counters["rss_after_10_MB"] = after10;
    state.counters["rss_growth_MB"] = ResidentMegabytes() - after10;
    state.counters["rss_spread_after_200_MB"] = settledHigh - settledLow;
    state.counters["threads_most"] = mostThreads;
    state.counters["levels"] = count;
    auto start = std::chrono::steady_clock::now();
    engine.reset();
    state.counters["teardown_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  state.SetLabel(named ? "probe host lookups" : "probe address unanswered");
}
BENCHMARK(BM_FastLevelChanges)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
