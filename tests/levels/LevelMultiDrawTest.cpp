/*
 * Draws strokes over two areas and checks which area each stroke marks, in fixed and in free
 * order, and what feedback comes with a miss, a hit and the win. The fixture writes the level,
 * Begin creates it and picks the mode, and DrawA and DrawB make a stroke inside one area each.
 * Marks last from stroke to stroke, so the order of the calls in a test matters.
 */
#include <gmock/gmock.h>

#include "core/DataManager.hpp"
#include "levels/LevelMultiDraw.hpp"
#include "platform/log/Log.hpp"
#include "tests/levels/StrokeFixture.hpp"

using ::testing::ElementsAre;

namespace {

// Areas "a" around (-3, 0) and "b" around (3, 0), each 2 x 2.
constexpr const char* kMulti = R"({ "name": "Multi",
  "components": [ { "type": "LevelMultiDraw", "tick": "tick", "lineRenderer": "line",
    "data": [ { "col": "a" }, { "col": "b" } ],
    "winData": { "winAction": [ { "target": "door", "call": "SetActive", "args": [false] } ] } } ],
  "children": [
    { "name": "line", "components": [ { "type": "LineRenderer" } ] },
    { "name": "a", "transform": { "position": [-3, 0, 0] }, "components": [ { "type": "BoxCollider2D", "size": [2, 2] } ] },
    { "name": "b", "transform": { "position": [3, 0, 0] }, "components": [ { "type": "BoxCollider2D", "size": [2, 2] } ] },
    { "name": "tick", "components": [ { "type": "SpriteRenderer" } ] },
    { "name": "door" } ] })";

}  // namespace

class LevelMultiDrawTest : public StrokeWorld {
 protected:
  LevelMultiDrawTest() { Write("Levels/Multi.json", kMulti); }

  // The mode is set after the level has begun, so it only works while the level reads isSequence
  // when it judges a stroke.
  void Begin(bool sequence) {
    level = StrokeWorld::Begin<LevelMultiDraw>("Levels/Multi");
    level->isSequence = sequence;
  }
  // Stays inside the box of "a", which spans x from -4 to -2; DrawB mirrors it in the box from 2
  // to 4.
  void DrawA() { Stroke({{-3.8f, 0}, {-2.2f, 0}}); }
  void DrawB() { Stroke({{2.2f, 0}, {3.8f, 0}}); }
  bool Done(int area) const { return level->data[static_cast<size_t>(area)].IsCorrect(); }
  bool Won() const { return DataManager::CurrentLevel() == 1; }

  LevelMultiDraw* level = nullptr;
};

TEST_F(LevelMultiDrawTest, SequenceModeRefusesTheSecondAreaWhileTheFirstIsExpected) {
  Begin(true);
  LogCapture log;
  // Would mark "b" in free order; here index 0 is expected, so it counts as a miss and the index
  // stays.
  DrawB();
  EXPECT_FALSE(Done(1));
  EXPECT_EQ(level->currentIndexData, 0);
  EXPECT_EQ(Haptic(HapticKind::Failure), 1);
  EXPECT_EQ(log.Count("Incorrect"), 1);

  DrawA();
  EXPECT_TRUE(Done(0));
  EXPECT_EQ(level->currentIndexData, 1);
  EXPECT_THAT(clips, ElementsAre("correct"));
  EXPECT_EQ(Haptic(HapticKind::SoftImpact), 0) << "the soft haptic comes only with the win";
  EXPECT_FALSE(Won());

  clips.clear();
  DrawB();
  EXPECT_TRUE(Won());
  EXPECT_EQ(Haptic(HapticKind::SoftImpact), 1);
  EXPECT_TRUE(log.Has("Correct"));
  EXPECT_FALSE(level->transform().Find("door")->gameObject().activeSelf());
  // The completion's sounds come before the stroke's clip.
  EXPECT_THAT(clips, ElementsAre("clap", "levelComplete", "correct"));
}

TEST_F(LevelMultiDrawTest, FreeOrderMarksTheFirstAreaNotDoneAndTestsDoneAreasNoMore) {
  Begin(false);
  DrawB();
  EXPECT_TRUE(Done(1));
  EXPECT_FALSE(Done(0));

  // Over b again: b is done and not tested, a is not passed: one failure for the stroke.
  LogCapture log;
  DrawB();
  EXPECT_EQ(Haptic(HapticKind::Failure), 1);
  EXPECT_EQ(log.Count("Incorrect"), 1);
  EXPECT_TRUE(log.Has("0/")) << "only a was measured: " << log.Joined();
  EXPECT_FALSE(Won());

  // A stroke that passes neither: still one failure.
  Stroke({{0, 5}, {1, 5}});
  EXPECT_EQ(Haptic(HapticKind::Failure), 2);
  EXPECT_EQ(log.Count("Incorrect"), 2);

  // The areas were done as "b", then "a": in free order the win needs both marks, whatever their
  // order.
  DrawA();
  EXPECT_TRUE(Won());
}

TEST_F(LevelMultiDrawTest, AnEmptyDataArrayIsReportedAndNeverWins) {
  std::string broken = kMulti;
  // 34 is the length of the text searched for, so exactly the two-entry list is replaced and the
  // rest of the JSON stays valid.
  broken.replace(broken.find(R"([ { "col": "a" }, { "col": "b" } ])"), 34, "[]");
  Write("Levels/Empty.json", broken);
  LogCapture log;
  level = StrokeWorld::Begin<LevelMultiDraw>("Levels/Empty");
  EXPECT_EQ(log.Count("Multi(Clone): 'Multi(Clone)' LevelMultiDraw.data: empty", LogLevel::Error), 1) << log.Joined();
  DrawA();
  EXPECT_FALSE(Won());
  // A stroke with no area to compare against still ends as one miss.
  EXPECT_EQ(log.Count("Incorrect"), 1);
}
