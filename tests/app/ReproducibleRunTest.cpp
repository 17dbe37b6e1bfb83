// A headless run is a function of its inputs: the same content, script, simulation file and
// data folder give the same dumps and screenshots byte for byte, however busy the machine is;
// and a window run that was recorded replays headless to the same state.

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <future>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/store/SqliteStore.hpp"
#include "tests/app/ShippedGame.hpp"
#include "tests/support/Process.hpp"
#include "tests/support/TempDir.hpp"

namespace fs = std::filesystem;
using namespace shipped;

namespace {

// The cores this process may run on: fewer than the machine's when it is pinned (taskset, a
// container's CPU set), where a burner for each of the machine's would only starve the runs.
unsigned UsableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
  return std::thread::hardware_concurrency();
}

// Keeps every usable core busy while it lives, so that the runs under test fight for the machine.
class CpuBurners {
 public:
  CpuBurners() {
    unsigned n = std::max(2u, UsableCores());
    for (unsigned i = 0; i < n; ++i)
      threads_.emplace_back([this] {
        volatile unsigned long spin = 0;
        while (!stop_.load(std::memory_order_relaxed)) spin = spin + 1;
      });
  }
  ~CpuBurners() {
    stop_ = true;
    for (auto& t : threads_) t.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

// One copy of a run: its own folder with the script, the simulation file and the data folder.
struct Copy {
  TempDir dir;
  ProcessResult result;

  std::vector<std::string> Args(const std::string& script, const std::string& sim,
                                std::vector<std::string> extra = {}) {
    std::ofstream(dir.path() / "run.script") << script;
    std::ofstream(dir.path() / "sim.json") << sim;
    std::vector<std::string> args{"--content", kContent, "--data-dir", (dir.path() / "data").string(),
                                  "--sim", (dir.path() / "sim.json").string(),
                                  "--script", (dir.path() / "run.script").string()};
    args.insert(args.begin(), extra.begin(), extra.end());
    args.insert(args.begin(), {kBinary, "--log-level", "info"});
    return args;
  }
  void PresetLevel(int index) {
    fs::create_directories(dir.path() / "data");
    auto store = SqliteStore::Open(dir.path() / "data" / "prefs.sqlite3");
    ASSERT_TRUE(store);
    store->SetInt("CurrentLevel", index);
    store->SetInt("CurrentLevelDisplayKey", index);
  }
};

std::string SimWithProbe(const ProbeServer& probe) {
  return nlohmann::json{{"network", {{"probeUrl", probe.url()}}}}.dump();
}

}  // namespace

class ReproducibleLevel : public ::testing::TestWithParam<std::string> {};

// At a small phone's size, which draws a quarter of the pixels: what is compared is whether two
// runs differ, not how large they draw. Two copies a level, sixty levels: 120 runs under load.
TEST_P(ReproducibleLevel, ItsSolutionGivesOneResultUnderFullLoad) {
  constexpr int kCopies = 2;
  const std::vector<std::string> kOutputs{"ready.json", "ready.png", "after.json", "after.png"};
  const std::string& level = GetParam();
  std::vector<std::string> levels = CatalogueLevels();
  int index = static_cast<int>(std::find(levels.begin(), levels.end(), level) - levels.begin());
  ProbeServer probe;
  CpuBurners burners;
  std::string solution = Solution(level);
  std::string script = kPlayable + "+0 screenshot ready.png\n" + solution +
                       After(solution, 2.5) + " dump after.json\n+0 screenshot after.png\n+0 quit\n";
  std::vector<Copy> copies(kCopies);
  std::vector<std::future<ProcessResult>> running;
  for (Copy& copy : copies) {
    copy.PresetLevel(index);
    running.push_back(std::async(std::launch::async, RunProcess,
                                 copy.Args(script, SimWithProbe(probe), {"--headless", "--size", "540x960"})));
  }
  for (int i = 0; i < kCopies; ++i) {
    copies[i].result = running[i].get();
    ASSERT_EQ(copies[i].result.status, 0) << copies[i].result.err;
  }
  for (const std::string& output : kOutputs) {
    std::string first = ReadText(copies[0].dir.path() / output);
    ASSERT_FALSE(first.empty()) << output;
    for (int i = 1; i < kCopies; ++i) EXPECT_TRUE(ReadText(copies[i].dir.path() / output) == first) << output;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryShipped, ReproducibleLevel, ::testing::ValuesIn(CatalogueLevels()),
                         [](const auto& p) { return LevelTestName(p.param); });

TEST(ReproducibleRun, AWindowRecordingReplaysHeadlessToTheSameFinalDump) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no virtual display (xvfb-run and Xvfb) on this machine: the window is not recorded";
  ProbeServer probe;
  Copy window;
  // Consent, the app-open advert, a stray drag, the back key, a focus loss (coming back brings
  // an app-open advert), level 1 won by a tap and Next with its interstitial, then the state.
  std::string script = kPlayable + "+0 wdrag -2 2 -1 1.5 0.3\n" + "+0.5 key Escape\n+0.2 focus off\n" +
                       "+0.3 focus on\n+0.1 ad watch\n" + Solution("Level 1") + kNext + "+0 dump final.json\n+0 quit\n";
  auto args = window.Args(script, SimWithProbe(probe), {"--record", (window.dir.path() / "rec.script").string()});
  window.result = RunProcess(UnderVirtualDisplay(args));
  ASSERT_EQ(window.result.status, 0) << window.result.err;
  std::string recording = ReadText(window.dir.path() / "rec.script");
  for (const char* line : {"down ", "move ", "up", "key Escape", "focus off", "focus on", "press Next",
                           "dump final.json", "quit"})
    EXPECT_NE(recording.find(line), std::string::npos) << line << " in\n" << recording;

  // The header names the size to replay at.
  size_t at = recording.find("size ");
  ASSERT_NE(at, std::string::npos) << recording;
  std::string size = recording.substr(at + 5, recording.find(',', at) - at - 5);
  Copy replay;
  replay.result = RunProcess(replay.Args(recording, SimWithProbe(probe), {"--headless", "--size", size}));
  ASSERT_EQ(replay.result.status, 0) << replay.result.err;
  // The days-played count takes the day of the year from the device's calendar, which the window
  // reads from the wall clock and a headless run fixes: that one key may differ.
  auto final = [](const Copy& run) {
    std::string text = ReadText(run.dir.path() / "final.json");
    if (text.empty()) return text;
    auto dump = nlohmann::json::parse(text);
    dump["prefs"].erase("latest_day");
    return dump.dump(2);
  };
  std::string expected = final(window);
  ASSERT_FALSE(expected.empty());
  EXPECT_TRUE(final(replay) == expected) << "window:\n" << expected << "\nreplay:\n" << final(replay);
}
