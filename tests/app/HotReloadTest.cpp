// A developer run's hot reload in a small content pack of its own: a changed file of the level on
// screen puts a fresh level there within a second; a broken one leaves the old with one error line.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/DrawingRender.hpp"
#include "app/HotReload.hpp"
#include "core/DataManager.hpp"
#include "core/LevelManager.hpp"
#include "core/LocalizeManager.hpp"
#include "platform/content/Resources.hpp"
#include "platform/content/TextAsset.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/services/PlatformServices.hpp"
#include "tests/support/TempDir.hpp"

namespace fs = std::filesystem;

namespace {

// Builds a content pack with a single level on disk, starts a real engine on it, then rewrites the
// pack's files while the game runs. Write changes a file and moves its time forward, Frames steps
// the engine and the reloader together, and the tests compare the level object, what it shows and
// the log before and after. SetUp must have the drawing rendered and the level on screen before
// the reloader first looks at the files. A different level pointer stands for a reload, the same
// pointer for a level left alone.
constexpr int kWithinASecond = 60;  // frames

// The dot's horizontal position is the only thing that varies, so it tells which version of the
// template is on screen.
std::string LevelTemplate(float x) {
  return R"({ "name": "Level 1", "components": [ { "type": "LevelSelection", "selectionItem": ["dot"] } ],
    "children": [ { "name": "dot", "transform": { "position": [)" + std::to_string(x) + R"(, 0, 0] },
      "components": [ { "type": "SpriteRenderer", "sprite": "Sprites/dot" }, { "type": "BoxCollider2D", "size": [1, 1] },
                      { "type": "SelectItem", "isCorrect": true } ] } ] })";
}

// The circle is given in percentages, so only the picture's size changes with the argument.
std::string Drawing(int size) {
  std::string s = std::to_string(size);
  return R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + s + R"(" height=")" + s + R"(" viewBox="0 0 )" + s +
         " " + s + R"("><circle cx="50%" cy="50%" r="40%" fill="#2e86c1"/></svg>)";
}

// The j in the raw string's delimiter is needed: the text itself contains a closing bracket
// followed by a quote, which would end a plain raw string.
std::string Texts(const std::string& title) {
  return R"j([{ "Level": "1", "English version": ")j" + title + R"j(", "Hint (English version)": "The blue one",
               "Text Win (English)": "Well done" }])j";
}

class HotReloadTest : public ::testing::Test {
 public:  // the cases' checks look at the level
  void SetUp() override {
    Write("LevelTable.json", R"({ "levelPrefabs": ["Level 1"] })");
    Write("Levels/Level 1.json", LevelTemplate(1));
    Write("Texts/Levels.json", Texts("Tap the dot"));
    Write("Sprites/dot.svg", Drawing(100));
    EngineSettings settings;
    settings.contentRoot = root;
    settings.artRoot = art;
    engine = MakePlatformEngine(settings);
    ASSERT_EQ(RenderDrawing(engine->content(), "Sprites/dot.svg"), "") << "as the build renders it";
    LocalizeManager* texts = LocalizeManager::Instance();
    texts->textAsset = Resources::Load<TextAsset>(HotReload::kTextsSheet);
    texts->Init();
    levels = LevelManager::Instance();
    levels->levelTable = "LevelTable";
    levels->Init("");
    reload = std::make_unique<HotReload>(*engine);
    // Lets one polling interval pass before a test touches a file, so that the reloader has the
    // original state to compare with.
    Frames(HotReload::kPollFrames);  // it looks at the level's files
    ASSERT_NE(levels->CurrentLevel(), nullptr);
  }

  // Written with a later time than it had, as an editor saving it a moment later would.
  void Write(const std::string& path, const std::string& text) const {
    fs::path file = root / path;
    fs::create_directories(file.parent_path());
    std::error_code ec;
    // The form with an error code does not throw for a file that does not exist yet. The code then
    // records that there is no earlier time to move on from.
    fs::file_time_type before = fs::last_write_time(file, ec);
    std::ofstream(file) << text;
    // Done after the stream has closed, since writing would set the time again. Counting from the
    // old time, not the clock, makes two quick writes differ even where file times are coarse.
    if (!ec) fs::last_write_time(file, before + std::chrono::seconds(1));
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // The engine steps first, then the reloader gets its turn, once per frame as its polling
      // counts them.
      engine->Step();
      reload->Frame();
    }
  }

  // Looks the dot up anew on each call, because a reload replaces the level and a reference kept
  // from before would belong to the old one.
  SpriteRenderer& Dot() const {
    return *levels->CurrentLevel()->transform().Find("dot")->gameObject().GetComponent<SpriteRenderer>();
  }

  // Comes first because root and art are built from its path. It is also destroyed last, after the
  // engine that uses the folder.
  TempDir dir;
  const fs::path root = dir.path() / "content";
  const fs::path art = dir.path() / "art";
  std::unique_ptr<Engine> engine;
  LevelManager* levels = nullptr;
  // Declared after the engine it was built on, so that it is destroyed before it.
  std::unique_ptr<HotReload> reload;
};

TEST_F(HotReloadTest, AChangedTemplateDrawingOrTextIsOnScreenWithinASecondInPlace) {
  struct Change {
    std::string file, text;
    std::function<bool(HotReloadTest&)> shown;
  };
  // The drawing goes from 100 to 200 pixels and the dot's bounds must then be 2 wide, at 100
  // pixels to a unit. The changes build on one another in the same pack.
  const std::vector<Change> changes{
      {"Levels/Level 1.json", LevelTemplate(-2),
       [](HotReloadTest& t) { return t.Dot().transform().position().x == -2; }},
      {"Sprites/dot.svg", Drawing(200),
       [](HotReloadTest& t) { return t.Dot().bounds().size.x == 2; }},
      {"Texts/Levels.json", Texts("Tap the circle"),
       [](HotReloadTest& t) { return t.levels->CurrentLevel()->title == "Tap the circle"; }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.file);
    LevelBase* before = levels->CurrentLevel();
    // Makes sure the new state is not there already, so that the check after the frames can pass
    // only through the change.
    EXPECT_FALSE(change.shown(*this));
    LogCapture log;
    Write(change.file, change.text);
    Frames(kWithinASecond);
    EXPECT_NE(levels->CurrentLevel(), before) << "a fresh level";
    EXPECT_TRUE(change.shown(*this));
    EXPECT_EQ(log.Count("Reloaded Level 1: " + change.file, LogLevel::Info), 1) << log.Joined();
    EXPECT_EQ(log.Count("", LogLevel::Error), 0) << log.Joined();
    EXPECT_EQ(DataManager::CurrentLevel(), 0) << "no progress change";
  }
}

TEST_F(HotReloadTest, ABrokenChangeLeavesTheLevelOnScreenWithOneErrorLineUntilItIsMended) {
  struct Break {
    std::string file, broken, mended;
  };
  // Each broken text stops in the middle, like a file that was only partly saved. Each mended text
  // is a complete new version rather than the original.
  const std::vector<Break> breaks{
      {"Levels/Level 1.json", R"({ "name": "Level 1", "components": [ )", LevelTemplate(3)},
      {"Sprites/dot.svg", "<svg width=\"100\" height=\"100\"><circle", Drawing(50)},
      {"Texts/Levels.json", "[ { \"Level\": ", Texts("Tap it")},
  };
  for (const Break& change : breaks) {
    SCOPED_TRACE(change.file);
    LevelBase* before = levels->CurrentLevel();
    // One capture spans both halves of the case, so the single reload line counted at the end
    // covers the broken second as well.
    LogCapture log;
    Write(change.file, change.broken);
    // The file stays broken for this whole second, yet only one error line is allowed: the same
    // failure must not be logged at every poll.
    Frames(kWithinASecond);
    EXPECT_EQ(levels->CurrentLevel(), before) << "the old level stays";
    EXPECT_EQ(log.Count("", LogLevel::Error), 1) << log.Joined();
    EXPECT_EQ(log.Count(change.file, LogLevel::Error), 1) << "names the file: " << log.Joined();
    EXPECT_FALSE(log.Has("Reloaded"));

    Write(change.file, change.mended);
    Frames(kWithinASecond);
    EXPECT_NE(levels->CurrentLevel(), before) << "mended, it loads";
    EXPECT_EQ(log.Count("Reloaded Level 1", LogLevel::Info), 1) << log.Joined();
  }
}

TEST_F(HotReloadTest, OnlyADrawingInsideTheContentFolderIsRendered) {
  // The drawing itself is valid, so its place outside the pack is the only reason left to refuse
  // it. The second check makes sure that no picture was written beside it.
  std::ofstream(dir.path() / "outside.svg") << Drawing(10);
  EXPECT_NE(RenderDrawing(engine->content(), "../outside.svg"), "");
  EXPECT_FALSE(fs::exists(dir.path() / "outside.png"));
}

}  // namespace
