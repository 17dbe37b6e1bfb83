/*
 * Plays strokes on a small draw level and checks how they are recorded, judged and turned into a
 * win. Some tests send pointer input through the engine, which exercises recording. Others add
 * points directly and call CheckCorrect, which gives exact counts. The outcome is read from log
 * lines, haptics, sound clips, child objects and the current level number. Each test writes the
 * template first and then calls Begin to load it.
 */
#include <gmock/gmock.h>

#include "core/DataManager.hpp"
#include "levels/LevelDraw.hpp"
#include "platform/log/Log.hpp"
#include "platform/runtime/Time.hpp"
#include "tests/levels/StrokeFixture.hpp"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A target box 4 x 2 around the origin; end points at (-3, 0) and (3, 0).
constexpr const char* kDraw = R"({ "name": "Draw",
  "components": [ { "type": "LevelDraw", "tick": "tick", "hintObj": "hint", "space": 0.1,
    "lineRenderer": "line", "preview": "preview", "collider2D": "target",
    "start": [-3, 0], "end": [3, 0], "rangeConnect": 0.5,
    "winData": { "winAction": [ { "target": "door", "call": "SetActive", "args": [false] } ] } } ],
  "children": [
    { "name": "line", "components": [ { "type": "LineRenderer", "startWidth": 0.2 } ] },
    { "name": "target", "components": [ { "type": "BoxCollider2D", "size": [4, 2] } ] },
    { "name": "preview", "components": [ { "type": "LineRenderer", "startWidth": 0.25 }, { "type": "PreviewLine" } ] },
    { "name": "tick", "components": [ { "type": "SpriteRenderer" } ] },
    { "name": "hint" }, { "name": "door" } ] })";

}  // namespace

class LevelDrawTest : public StrokeWorld {
 protected:
  LevelDrawTest() { Write("Levels/Draw.json", kDraw); }

  void Begin() { level = StrokeWorld::Begin<LevelDraw>("Levels/Draw"); }
  GameObject& Child(const std::string& path) const { return level->transform().Find(path)->gameObject(); }
  // A stroke of `total` points, `inside` of them in the target box, judged at once.
  void Judge(int inside, int total) {
    // The target spans x from -2 to 2 and y from -1 to 1. The inside points start at x = -1.5 and
    // move 0.1 each, so ten of them end at -0.6, well within it; the others start at (5, 5).
    for (int i = 0; i < total; ++i) level->AddPoint(i < inside ? Vector2(-1.5f + 0.1f * i, 0) : Vector2(5, 5 + 0.1f * i));
    level->CheckCorrect();
  }
  // The current level number serves as a win counter: it is 0 in a fresh world and a win moves it
  // on by one.
  int Wins() const { return DataManager::CurrentLevel(); }

  LevelDraw* level = nullptr;
};

TEST_F(LevelDrawTest, AStrokeRecordsTheAnchorsItLeavesAndVanishesOnRelease) {
  Begin();
  EXPECT_EQ(level->levelType, LevelType::Draw);
  LineRenderer& line = *Child("line").GetComponent<LineRenderer>();
  // Down at x = -1, then 0.25 units a frame: every frame leaves the anchor behind.
  engine->input().QueuePointerDown(Screen({-1, 0}));
  engine->Step();
  // Pressing only sets the anchor. A point is recorded when the finger moves away from it, so the
  // line is still empty.
  EXPECT_EQ(line.positionCount(), 0);
  for (int f = 1; f <= 4; ++f) {
    engine->input().QueuePointerMove(Screen({-1 + 0.25f * f, 0}));
    engine->Step();
  }
  // The finger went from -1 to 0 in four moves, leaving behind -1, -0.75, -0.5 and -0.25.
  ASSERT_EQ(line.positionCount(), 4);
  EXPECT_NEAR(line.positions[0].x, -1, 1e-3);  // where the finger went down
  EXPECT_NEAR(line.positions[3].x, -0.25, 1e-3);  // the last stretch is never recorded
  EXPECT_EQ(level->indexPoint, 4);
  LogCapture log;
  engine->input().QueuePointerUp();
  engine->Step();
  EXPECT_EQ(line.positionCount(), 0);
  EXPECT_EQ(level->indexPoint, 0);
  // All four recorded points lie in the target box, hence 4 of 4. The capture starts just before
  // the release, when the stroke is judged.
  EXPECT_TRUE(log.Has("4/4"));
}

TEST_F(LevelDrawTest, ATapOrAStrokeOfFewerThanThreePointsIsDroppedSilently) {
  Begin();
  LogCapture log;
  Tap(0, 0);
  // Two frames of movement leave at most two points, one short of the three that are judged.
  Stroke({{0, 0}, {0.25f, 0}}, 2);
  EXPECT_EQ(Haptic(HapticKind::Failure), 0);
  EXPECT_THAT(log.Lines(), IsEmpty());
  EXPECT_EQ(Wins(), 0);
}

TEST_F(LevelDrawTest, MoreThanHalfTheEndPointsAndMinPointDecide) {
  struct Case {
    int inside, total;
    float minPoint;
    bool passes;
    const char* logged;
  };
  const Case cases[] = {
      {5, 10, 0, false, "5/10"},  // exactly half fails
      {6, 10, 0, true, "6/10"},
      {9, 9, 10, false, "9/9"},   // all inside, one point short
      {10, 10, 10, true, "10/10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    // A won level ignores further strokes and the win count would carry over, so each case needs
    // its own world and level.
    Restart();
    AddDriver();
    Write("Levels/Draw.json", kDraw);
    Begin();
    level->minPoint = c.minPoint;
    LogCapture log;
    Judge(c.inside, c.total);
    EXPECT_TRUE(log.Has(c.logged));
    // The capital C matters: "Incorrect" contains only "correct", so the two checks cannot match
    // the same word.
    EXPECT_EQ(log.Has("Correct"), c.passes);
    EXPECT_EQ(log.Has("Incorrect"), !c.passes);
    EXPECT_EQ(Haptic(HapticKind::Failure), c.passes ? 0 : 1);
    EXPECT_EQ(Wins(), c.passes ? 1 : 0);
  }
}

TEST_F(LevelDrawTest, TheEndPointsJoinInEitherDirectionWithinRangeConnect) {
  struct Case {
    Vector2 from, to;
    bool passes;
  };
  // The distances are exact in binary floating point, so the case at 0.5 really tests that the
  // limit itself counts as joined.
  const Case cases[] = {
      {{-3, 0}, {3, 0}, true},
      {{3, 0}, {-3, 0}, true},          // from end to start
      {{-3, 0}, {2.4f, 0}, false},      // 0.6 short of the end
      {{-2.5f, 0}, {3.5f, 0}, true},    // exactly rangeConnect away at both ends
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to.x);
    Restart();
    AddDriver();
    Write("Levels/Draw.json", kDraw);
    Begin();
    // The template leaves this off, so the other tests pass without touching either end.
    level->isConnect = true;
    LogCapture log;
    // The ends, with 20 points in the box between them.
    level->AddPoint(c.from);
    // The end points lie outside the box, whose edge is at x = 2. With 20 points inside, 20 of 22
    // pass the half rule, and only the joining of the ends can decide.
    for (int i = 0; i < 20; ++i) level->AddPoint({0, 0});
    level->AddPoint(c.to);
    level->CheckCorrect();
    EXPECT_EQ(log.Has("Correct"), c.passes) << log.Joined();
  }
}

TEST_F(LevelDrawTest, AWinShowsEverythingOnceAndIgnoresLaterStrokes) {
  Begin();
  LogCapture log;
  Stroke({{-1.5f, 0}, {1.5f, 0}});
  EXPECT_TRUE(log.Has("Correct"));
  EXPECT_EQ(Haptic(HapticKind::SoftImpact), 1);
  EXPECT_TRUE(level->isWin);
  EXPECT_EQ(Wins(), 1);
  EXPECT_FALSE(Child("door").activeSelf()) << "the win action ran";
  EXPECT_TRUE(Child("tick").activeSelf());
  EXPECT_FALSE(Child("preview").activeSelf());
  // The tick's two sounds from the completion, then the stroke's own.
  EXPECT_THAT(clips, ElementsAre("clap", "levelComplete", "correct"));
  EXPECT_EQ(Child("line").GetComponent<LineRenderer>()->positionCount(), 0);

  // The same stroke that has just won, so an unchanged win count and haptic count show that it was
  // ignored and not merely judged wrong.
  Stroke({{-1.5f, 0}, {1.5f, 0}});
  EXPECT_EQ(Child("line").GetComponent<LineRenderer>()->positionCount(), 0);
  EXPECT_EQ(Wins(), 1);
  EXPECT_EQ(Haptic(HapticKind::SoftImpact), 1);
}

TEST_F(LevelDrawTest, AStrokeThatBeganOnTheUiDrawsNothing) {
  Begin();
  engine->input().QueuePointerDown(Screen({-1.5f, 0}));
  // The press is only queued so far. Setting the flag before the step means it is already up when
  // the level handles the press.
  GameManager::SetIsClickOnUi(true);
  engine->Step();
  // Crosses the target from -1.5 to 1.5, a path that wins when the press is not on the UI.
  for (int f = 1; f <= 10; ++f) {
    engine->input().QueuePointerMove(Screen({-1.5f + 0.3f * f, 0}));
    engine->Step();
  }
  EXPECT_EQ(Child("line").GetComponent<LineRenderer>()->positionCount(), 0);
  // Cleared before the release to show that the press decides: the stroke does not come to life
  // when the flag drops halfway.
  GameManager::SetIsClickOnUi(false);
  engine->input().QueuePointerUp();
  engine->Step();
  EXPECT_EQ(Wins(), 0);
  EXPECT_EQ(Haptic(HapticKind::Failure), 0);
}

TEST_F(LevelDrawTest, TheHintShowsThePreviewWhosePatternRunsAlongTheLineUntilTheWin) {
  Begin();
  EXPECT_FALSE(Child("preview").activeSelf());
  level->ShowHint();
  EXPECT_TRUE(Child("hint").activeSelf());
  ASSERT_TRUE(Child("preview").activeSelf());
  engine->StepSeconds(0.5);
  const Material& m = Child("preview").GetComponent<LineRenderer>()->material;
  EXPECT_FLOAT_EQ(m.textureScale.x, 4);  // one over the line's start width
  // The offset is the game clock itself and not the time since the hint was opened.
  EXPECT_NEAR(m.textureOffset.x, Time::time(), 1e-6);
  EXPECT_GT(m.textureOffset.x, 0.5f);
  Stroke({{-1.5f, 0}, {1.5f, 0}});
  ASSERT_TRUE(level->isWin);
  EXPECT_FALSE(Child("preview").activeSelf());
}

TEST_F(LevelDrawTest, AMissingTargetIsReportedOnceAndNoStrokeWins) {
  std::string broken = kDraw;
  // The 23 characters are the whole entry with its comma, so the rest is still valid JSON. The
  // object keeps its name, which is why the message below says Draw and not Broken.
  broken.replace(broken.find(R"("collider2D": "target",)"), 23, "");
  Write("Levels/Broken.json", broken);
  // Starts before the level is loaded, because the missing target is reported while it begins.
  LogCapture log;
  level = StrokeWorld::Begin<LevelDraw>("Levels/Broken");
  EXPECT_EQ(log.Count("", LogLevel::Error), 1) << log.Joined();
  EXPECT_TRUE(log.Has("Draw(Clone): 'Draw(Clone)' LevelDraw.collider2D: not set (the target shape); the level cannot be won"));
  // With no target shape no point counts as inside, so a stroke that would win on the full
  // template is judged incorrect.
  Stroke({{-1.5f, 0}, {1.5f, 0}});
  EXPECT_TRUE(log.Has("Incorrect"));
  EXPECT_EQ(Wins(), 0);
}
