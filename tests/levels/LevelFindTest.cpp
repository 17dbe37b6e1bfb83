/*
 * Plays a hidden-object level by feeding pointer strokes to the engine and checking where the
 * dragged glass ends up, which objects count as found and when the level is won. The fixture
 * writes the level and its star effect as JSON, and `Begin` loads the level and looks up the
 * glass, so the tests call it before using either. Strokes end in a release, which is where a find
 * or a miss is judged. Results are read from object positions and active flags, haptic counts,
 * played clips and the stored current level.
 */
#include <gmock/gmock.h>

#include "core/DataManager.hpp"
#include "levels/FakeDrag.hpp"
#include "levels/FakeZoom.hpp"
#include "levels/LevelFind.hpp"
#include "platform/log/Log.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/runtime/World.hpp"
#include "tests/levels/StrokeFixture.hpp"

using ::testing::ElementsAre;

namespace {

// The glass starts at (0, -4); "a" hides at (2, 0) and "b" at (2.3, 0). Each find lights its
// "lit" child; the win opens the door.
constexpr const char* kFind = R"({ "name": "Find",
  "components": [ { "type": "LevelFind", "tick": "tick", "glass": "glass", "radius": 0.5,
    "dataFinds": [
      { "item": "a", "onCorrect": [ { "target": "a/lit", "call": "SetActive", "args": [true] } ] },
      { "item": "b", "onCorrect": [ { "target": "b/lit", "call": "SetActive", "args": [true] } ] } ],
    "winData": { "onComplete": [ { "target": "door", "call": "SetActive", "args": [false] } ] } } ],
  "children": [
    { "name": "glass", "transform": { "position": [0, -4, 0] } },
    { "name": "a", "transform": { "position": [2, 0, 0] }, "children": [ { "name": "lit", "active": false } ] },
    { "name": "b", "transform": { "position": [2.3, 0, 0] }, "children": [ { "name": "lit", "active": false } ] },
    { "name": "tick", "components": [ { "type": "SpriteRenderer" } ] },
    { "name": "door" } ] })";

}  // namespace

class LevelFindTest : public StrokeWorld {
 protected:
  LevelFindTest() {
    // Both files exist before a test body runs, so `Begin` can load the level and a find can show
    // its star, which lives 0.5 seconds.
    Write("Levels/Find.json", kFind);
    Write("Vfx/Star.json", R"({ "name": "Star", "components": [ { "type": "VfxLifetime", "lifetime": 0.5 } ] })");
  }
  void Begin() {
    // The qualified name is needed because this class's own `Begin` hides the base class template.
    level = StrokeWorld::Begin<LevelFind>("Levels/Find");
    glass = &Child("glass");
  }
  GameObject& Child(const std::string& path) const { return level->transform().Find(path)->gameObject(); }
  Vector2 Glass() const { return Vector2(glass->transform().position()); }
  // Counts stars among the root objects, skipping those already destroyed but still listed.
  int Stars() const {
    int n = 0;
    for (GameObject* o : engine->world().Roots())
      if (o->name() == "Star(Clone)" && !o->IsDestroyed()) ++n;
    return n;
  }
  bool Won() const { return DataManager::CurrentLevel() == 1; }

  LevelFind* level = nullptr;
  GameObject* glass = nullptr;
};

TEST_F(LevelFindTest, TheGlassKeepsItsDistanceToTheFingerAndStopsAtTheFullSizeOfItsBounds) {
  Begin();
  EXPECT_EQ(level->levelType, LevelType::Find);
  // Grabbed 1 unit to its right: it moves with the finger, 1 unit to the left of it.
  Stroke({{1, -4}, {3, -3}});
  engine->StepSeconds(0.4);  // the miss's shake plays out
  EXPECT_NEAR(Glass().x, 2, 1e-3);
  EXPECT_NEAR(Glass().y, -3, 1e-3);
  // A release inside the input area ends the grab by setting the offset back to `outside`.
  EXPECT_EQ(level->offset, level->outside);
  // centre (0, -1.6) ± size 6: x within -6..6, y within -7.6..4.4.
  Stroke({{2, -3}, {8, 8}});
  // Grabbed at its centre, the glass would follow to (8, 8), but each axis is clamped on its own.
  EXPECT_NEAR(Glass().x, 6, 1e-3);
  EXPECT_NEAR(Glass().y, 4.4f, 1e-3);
}

TEST_F(LevelFindTest, AReleaseOverAnObjectFindsItWithAStarThatRemovesItself) {
  Begin();
  // The drop is 0.1 from "a" and 0.4 from "b", so both are in range, yet one release gives a
  // single find.
  Stroke({{0, -4}, {1.9f, 0}});
  EXPECT_TRUE(level->dataFinds[0].IsCorrect());
  EXPECT_TRUE(Child("a/lit").activeSelf());
  EXPECT_EQ(Haptic(HapticKind::SoftImpact), 1);
  EXPECT_THAT(clips, ElementsAre("correct"));
  ASSERT_EQ(Stars(), 1);
  // 0.6 seconds outlasts the star's 0.5.
  engine->StepSeconds(0.6);
  EXPECT_EQ(Stars(), 0);
  EXPECT_FALSE(Won());
}

TEST_F(LevelFindTest, TheFirstNearObjectInListOrderIsMarkedAgainAndTheOtherStaysHidden) {
  Begin();
  // At (2.15, 0) both are within 0.5; "a" comes first in the list, found or not.
  Stroke({{0, -4}, {2.15f, 0}});
  // Hiding the mark by hand shows whether the second release fires the event again.
  Child("a/lit").SetActive(false);
  Stroke({{2.15f, 0}, {2.15f, 0.01f}});
  EXPECT_TRUE(Child("a/lit").activeSelf()) << "marked again, with its event";
  EXPECT_FALSE(level->dataFinds[1].IsCorrect());
  EXPECT_EQ(Haptic(HapticKind::SoftImpact), 2);
}

TEST_F(LevelFindTest, ExactlyRadiusAwayIsNotNearAndCostsTheFailureHaptic) {
  Begin();
  Stroke({{0, -4}, {1.5f, 0}});  // 0.5 from "a"
  EXPECT_FALSE(level->dataFinds[0].IsCorrect());
  EXPECT_EQ(Haptic(HapticKind::Failure), 1);
  EXPECT_EQ(Stars(), 0);
}

TEST_F(LevelFindTest, AReleaseOutsideTheInputAreaIsNotJudgedAndKeepsTheGrab) {
  Begin();
  level->boundsClick = {{0, -3, 0}, {17, 8, 17}};  // y from -7 to 1
  // Grabbed 1 unit right of the glass, released above the area.
  Stroke({{1, -4}, {1, 3}});
  EXPECT_EQ(Haptic(HapticKind::Failure), 0);
  Vector2 kept = level->offset;
  EXPECT_NEAR(kept.x, 1, 1e-3);
  // The next stroke moves it with the same offset, wherever it starts.
  Stroke({{-2, -5}, {-2, -6}});
  engine->StepSeconds(0.4);  // the miss's shake plays out
  // The kept offset of 1 gives -2 - 1 = -3, while y has no offset and follows the finger to -6.
  EXPECT_NEAR(Glass().x, -3, 1e-3);
  EXPECT_NEAR(Glass().y, -6, 1e-3);
}

TEST_F(LevelFindTest, TheLastFindWinsHidesTheGlassAndStillShowsItsStar) {
  Begin();
  Stroke({{0, -4}, {2, 0}});
  Stroke({{2, 0}, {2.2f, -2}});   // away from both, so that "a" does not come first
  Stroke({{2.2f, -2}, {2.6f, 0}});  // 0.3 from "b", 0.6 from "a"
  EXPECT_TRUE(Won());
  EXPECT_TRUE(level->isWin);
  EXPECT_FALSE(glass->activeSelf());
  EXPECT_FALSE(Child("door").activeSelf());
  // At least one, because the star of the first find may or may not have expired by now.
  EXPECT_GE(Stars(), 1);
  // This passes right beside "a", so an unchanged haptic count shows that a won level no longer
  // judges releases.
  Stroke({{2, 0}, {2.1f, 0}});
  EXPECT_EQ(Haptic(HapticKind::SoftImpact), 2);
}

TEST_F(LevelFindTest, AFindLevelWithoutHiddenObjectsIsReportedAndNeverWins) {
  std::string broken = kFind;
  size_t from = broken.find(R"("dataFinds": [)");
  // Inner lists in `kFind` close with a space before the brace, so the first "]," after the key
  // ends the whole array. Changing that spacing would cut the wrong span.
  broken.replace(from, broken.find("],", from) + 2 - from, R"("dataFinds": [],)");
  Write("Levels/Empty.json", broken);
  LogCapture log;
  // Only the path differs; the JSON still names the root "Find", which is why the error says
  // "Find(Clone)". The capture has to exist before this load.
  level = StrokeWorld::Begin<LevelFind>("Levels/Empty");
  EXPECT_EQ(log.Count("Find(Clone): 'Find(Clone)' LevelFind.dataFinds: empty", LogLevel::Error), 1) << log.Joined();
  Stroke({{0, -4}, {2, 0}});
  EXPECT_FALSE(Won());
}

TEST_F(LevelFindTest, TheZoomFollowsTheGlassAndTheDraggedObjectSpringsBack) {
  Begin();
  GameObject* zoom = GameObject::Create("zoom");
  GameObject* copy = GameObject::Create("copy", &zoom->transform());
  auto* fake = zoom->AddComponent<FakeZoom>();
  fake->glass = glass;
  fake->target = copy;
  fake->sizeZoom = 2;
  fake->offset = {0.5f, 0, 0};
  GameObject* toy = GameObject::Create("toy");
  toy->transform().SetLocalPosition({-3, 3, 0});
  toy->AddComponent<BoxCollider2D>();
  auto* drag = toy->AddComponent<FakeDrag>();
  engine->Step();

  Stroke({{0, -4}, {1, -2}});
  EXPECT_EQ(Vector2(zoom->transform().position()), Glass());
  EXPECT_FLOAT_EQ(zoom->transform().localScale().y, 2);
  // The copy shifts opposite to the glass: with the glass at (1, -2) it sits near (0.5 - 1, 2) =
  // (-0.5, 2). Expectations use the glass's current position, since a miss can still be shaking
  // it.
  EXPECT_NEAR(copy->transform().localPosition().x, 0.5f - Glass().x, 1e-4);
  EXPECT_NEAR(copy->transform().localPosition().y, -Glass().y, 1e-4);

  engine->input().QueuePointerDown(Screen({-3, 3}));
  engine->Step();
  EXPECT_TRUE(drag->isDrag);
  engine->input().QueuePointerMove(Screen({-1, 1}));
  engine->Step();
  EXPECT_NEAR(toy->transform().position().x, -1, 1e-3);
  engine->input().QueuePointerUp();
  engine->Step();
  EXPECT_FALSE(drag->isDrag);
  // Compared exactly: the release puts the toy back on its starting position within the same step.
  EXPECT_EQ(toy->transform().position(), Vector3(-3, 3, 0));
}
