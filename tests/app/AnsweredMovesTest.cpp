// Every kind of level answers a move on screen at once, whatever the device: through the real
// program, the pixels of the object acted on change within two frames of the move, headless and
// in a window (which has no vibration motor).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/render/PngFile.hpp"
#include "platform/store/SqliteStore.hpp"
#include "tests/app/ShippedGame.hpp"
#include "tests/support/Process.hpp"
#include "tests/support/TempDir.hpp"

namespace fs = std::filesystem;
using Json = nlohmann::json;
using namespace shipped;

namespace {

struct Move {
  const char* what;
  const char* level;
  const char* attempt;  // from a level at rest, in script lines
  const char* shows;    // the object acted on, the end of its path in a dump
};

// The wrong attempts of the levels' own scripts where they act on an object; a touch on nothing
// where the mechanic has no object to answer with.
const Move kMoves[] = {
    {"selection, a wrong answer", "Level 1", "+0 wtap 3 3.2\n", "/items/1050"},
    {"selection, the right answer", "Level 1", "+0 wtap 1.6 -2.6\n", "/items/6"},
    {"draw, a stroke off the mark", "Level 8", "+0 wpath 1 2.4 2.0 2.4 0.0\n", "/stroke (fading)"},
    {"multi-draw, a stroke on no area", "Level 10", "+0 wpath 0.4 -3.2 -0.2 -1.6 -0.2\n", "/stroke (fading)"},
    {"erase, a rub beside the cover", "Level 13", "+0 wpath 1 -2 -3 2 -3 -2 -3.5 2 -3.5\n", "Miss(Clone)/ring"},
    {"find, the glass over nothing", "Level 16", "+0 wdrag 3.0 -3.4 -1.4 -3.0 1\n", "/glass"},
    {"moving, a drop in the wrong place", "Level 19", "+0 wdrag -1.2 2.0 0.35 0.62 0.6\n", "/match"},
    {"pick-item, a tap on no egg", "Level 23", "+0 wtap 0 1.5\n", "Miss(Clone)/ring"},
    {"swipe, the wrong way", "Level 29", "+0 wdrag 0 -0.6 0 1.4 0.3\n", "/note"},
};

struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Where the object and what it carries are drawn in a dump, if they are.
std::optional<Box> Drawn(const Json& dump, const std::string& suffix) {
  std::optional<Box> box;
  std::string under;  // the path of the object once found: its children follow it in the dump
  for (const Json& o : dump["objects"]) {
    std::string path = o["path"];
    bool found = path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
    if (found) under = path + "/";
    if (!found && (under.empty() || path.rfind(under, 0) != 0)) continue;
    if (!o.contains("rect")) continue;
    const Json& r = o["rect"];
    double x = r[0], y = r[1], w = r[2], h = r[3];
    Box b{static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), static_cast<int>(std::ceil(x + w)),
          static_cast<int>(std::ceil(y + h))};
    box = box ? Box{std::min(box->x0, b.x0), std::min(box->y0, b.y0), std::max(box->x1, b.x1), std::max(box->y1, b.y1)}
              : b;
  }
  return box;
}

// One run of the shipped game at the move's level, at rest, then the move.
class MoveRun {
 public:
  MoveRun(const Move& move, const ProbeServer& probe, bool window) : move_(move) {
    std::vector<std::string> levels = CatalogueLevels();
    int index = static_cast<int>(std::find(levels.begin(), levels.end(), move.level) - levels.begin());
    fs::create_directories(data_);
    auto store = SqliteStore::Open(data_ / "prefs.sqlite3");
    for (auto [key, value] : {std::pair{"CurrentLevel", index}, {"CurrentLevelDisplayKey", index},
                              {"ACCEPT_CONSENT", 1}, {"IsDoneTutorial", 1}})
      store->SetInt(key, value);
    store.reset();
    // The frame before the move, then two frames after its end.
    std::string attempt = move.attempt;
    std::string script = std::string(kPlayableAgain) + "+1 dump before.json\n+0 screenshot before.png\n" + "+0.0167" +
             attempt.substr(2) + After(attempt, 2.0 / 60) + " screenshot after.png\n+0 dump after.json\n+0 quit\n";
    fs::path file = dir_.path() / "move.script";
    std::ofstream(file) << script;
    fs::path sim = dir_.path() / "sim.json";
    std::ofstream(sim) << Json{{"network", {{"probeUrl", probe.url()}}}}.dump();
    args_ = {kBinary, "--log-level", "info", "--content", kContent, "--data-dir", data_.string(), "--script", file.string(),
             "--sim", sim.string()};
    if (window)
      args_ = UnderVirtualDisplay(args_);
    else
      args_.insert(args_.begin() + 1, "--headless");
  }

  ProcessResult Play() const { return RunProcess(args_); }

  // Pixels of the object's box (where it was before the move or is after it) that changed.
  void ExpectAnswered(const ProcessResult& r) const {
    SCOPED_TRACE(move_.what);
    ASSERT_EQ(r.status, 0) << r.err;
    auto before = PngFile::Load(dir_.path() / "before.png"), after = PngFile::Load(dir_.path() / "after.png");
    ASSERT_TRUE(before.texture && after.texture) << before.error << after.error;
    std::optional<Box> was = Drawn(Dump("before.json"), move_.shows), is = Drawn(Dump("after.json"), move_.shows);
    ASSERT_TRUE(was || is) << move_.shows << " is drawn in neither dump";
    Box box = was ? *was : *is;
    if (was && is) box = {std::min(was->x0, is->x0), std::min(was->y0, is->y0), std::max(was->x1, is->x1),
                          std::max(was->y1, is->y1)};
    const Texture& a = *before.texture;
    const Texture& b = *after.texture;
    box = {std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, a.width()), std::min(box.y1, a.height())};
    int changed = 0, area = std::max(1, (box.x1 - box.x0) * (box.y1 - box.y0));
    for (int y = box.y0; y < box.y1; ++y)
      for (int x = box.x0; x < box.x1; ++x)
        if (!(a.GetPixel(x, y) == b.GetPixel(x, y))) ++changed;
    EXPECT_GE(changed, std::max(30, area / 100)) << changed << " of " << area << " pixels of " << move_.shows;
  }

 private:
  Json Dump(const std::string& name) const {
    std::ifstream in(dir_.path() / name);
    return Json::parse(in);
  }

  Move move_;
  TempDir dir_;
  fs::path data_ = dir_.path() / "data";
  std::vector<std::string> args_;
};

class AnsweredMove : public ::testing::TestWithParam<Move> {};

TEST_P(AnsweredMove, ChangesThePixelsOfTheObjectActedOnWithinTwoFramesHeadless) {
  ProbeServer probe;
  MoveRun run(GetParam(), probe, /*window=*/false);
  run.ExpectAnswered(run.Play());
}

INSTANTIATE_TEST_SUITE_P(EveryMechanic, AnsweredMove, ::testing::ValuesIn(kMoves), [](const auto& p) {
  return LevelTestName(std::string(p.param.what).substr(0, std::string(p.param.what).find(',')) + "_" +
                       std::to_string(p.index));
});

// The window's runs take real time: they play side by side, one virtual display each.
TEST(AnsweredMoves, InAWindowEveryMechanicChangesThePixelsOfTheObjectActedOnWithinTwoFrames) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no virtual display (xvfb-run and Xvfb) on this machine";
  ProbeServer probe;
  std::vector<std::unique_ptr<MoveRun>> runs;
  std::vector<std::future<ProcessResult>> played;
  for (const Move& move : kMoves) {
    runs.push_back(std::make_unique<MoveRun>(move, probe, /*window=*/true));
    played.push_back(std::async(std::launch::async, [run = runs.back().get()] { return run->Play(); }));
  }
  for (size_t i = 0; i < runs.size(); ++i) runs[i]->ExpectAnswered(played[i].get());
}

}  // namespace
