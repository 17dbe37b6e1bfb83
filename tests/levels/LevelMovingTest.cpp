#include <gmock/gmock.h>

#include "core/DataManager.hpp"
#include "core/GameManager.hpp"
#include "levels/LevelMoving.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/content/Resources.hpp"
#include "platform/log/Log.hpp"
#include "tests/levels/LevelWorld.hpp"

using ::testing::ElementsAre;

namespace {

// A 1 x 1 movable object at (x, y) whose place is (px, py); its events show "<name> clicked",
// "<name> released" and "<name> correct".
std::string Entry(const std::string& name, float px, float py, const std::string& flags) {
  // Builds a list with one event, which activates the child "<name> <what>" under "flags". Flags
  // must create children with exactly these names, space included.
  auto shows = [&](const char* what) {
    return R"([ { "target": "flags/)" + name + " " + what + R"(", "call": "SetActive", "args": [true] } ])";
  };
  // The flags text is pasted in as it stands before "moveAction", so a non-empty one has to bring
  // its own trailing comma, as "rewindPos": true, does.
  return R"({ "target": ")" + name + R"(", "pos": [)" + std::to_string(px) + ", " + std::to_string(py) +
         R"(, 0], )" + flags + R"( "moveAction": { "onClick": )" + shows("clicked") + R"(, "onRelease": )" +
         shows("released") + R"(, "onCorrect": )" + shows("correct") + " } }";
}

std::string Movable(const std::string& name, float x, float y) {
  return R"({ "name": ")" + name + R"(", "transform": { "position": [)" + std::to_string(x) + ", " +
         std::to_string(y) + R"(, 0] }, "components": [ { "type": "BoxCollider2D", "size": [1, 1] } ] })";
}

// The flags start inactive and no event here switches one off, so an active flag means its event
// ran at least once since the level began. The comma goes before each child but the first, which
// keeps the list valid JSON.
std::string Flags(std::initializer_list<const char*> names) {
  std::string kids;
  for (const char* name : names)
    for (const char* what : {"clicked", "released", "correct"})
      kids += std::string(kids.empty() ? "" : ", ") + R"({ "name": ")" + name + " " + what +
              R"(", "active": false })";
  return R"({ "name": "flags", "children": [ )" + kids + " ] }";
}

}  // namespace

// "a" at (-3, 0) belongs at (3, 0); "b" at (0, -3) is a decoy whose place is (0, 3); "c" at
// (-3, -3) is inverted: it must end up more than radiusCorrect (1) from (-3, -3); "d" at (3, -3)
// belongs at (3, 3) but always goes back where it started.
class LevelMovingTest : public LevelWorld {
 protected:
  // The order of the entries fixes both their index in data and their turn in sequence mode: "a"
  // 0, "b" 1, "c" 2, "d" 3. Tests use these numbers directly, so a new entry belongs at the end.
  LevelMovingTest() {
    WriteSoundTable();
    Write("Levels/Move.json", R"({ "name": "Move",
      "components": [ { "type": "LevelMoving", "radiusClick": 0.5, "radiusCorrect": 1, "tick": "tick",
        "data": [ )" + Entry("a", 3, 0, "") + ", " + Entry("b", 0, 3, R"("correctable": false,)") + ", " +
                                  Entry("c", -3, -3, R"("isInvert": true, "isRelative": true,)") + ", " +
                                  Entry("d", 3, 3, R"("rewindPos": true,)") + R"( ],
        "winData": { "onComplete": [ { "target": "door", "call": "SetActive", "args": [false] } ] } } ],
      "children": [ )" + Movable("a", -3, 0) + ", " + Movable("b", 0, -3) + ", " + Movable("c", -3, -3) +
                                  ", " + Movable("d", 3, -3) + ", " + Flags({"a", "b", "c", "d"}) + R"(,
        { "name": "tick", "components": [ { "type": "SpriteRenderer" } ] }, { "name": "door" } ] })");
  }

  // Both modes are set on the component through the callback, so one template serves every
  // combination.
  void Begin(bool any = false, bool sequence = false) {
    level = BeginLevel<LevelMoving>("Levels/Move", [&](LevelMoving& l) {
      l.isAny = any;
      l.isSequence = sequence;
    });
  }

  // A drop, and then the time for what it shows (a wobble home, a shake) to play out.
  void Drag(float x1, float y1, float x2, float y2) {
    LevelWorld::Drag(x1, y1, x2, y2);
    engine->StepSeconds(0.4);
  }

  // Measures in three dimensions, so an object that has left the plane z = 0 does not count as
  // near either.
  static bool Near(Vector3 at, float x, float y) { return Vector3::Distance(at, {x, y, 0}) < 1e-4f; }
  Vector3 At(const std::string& name) const { return Object(name).transform().position(); }
  GameObject& Object(const std::string& path) const { return level->transform().Find(path)->gameObject(); }
  bool Shown(const std::string& flag) const { return Object("flags/" + flag).activeSelf(); }
  int Failures() { return Haptic(HapticKind::Failure); }
  int Successes() { return Haptic(HapticKind::SoftImpact); }
  int Wins() const { return DataManager::CurrentLevel(); }

  LevelMoving* level = nullptr;
};

TEST_F(LevelMovingTest, TheObjectFollowsTheFingerAndADropInRangeSnapsAndCounts) {
  Begin();
  Down(-2.8f, 0.2f);  // off the object's centre: it keeps that offset
  EXPECT_TRUE(Shown("a clicked"));
  MoveTo(0.2f, 1.2f);
  // The press is (0.2, 0.2) from the centre of "a", so the finger at (0.2, 1.2) puts the object at
  // (0, 1).
  EXPECT_NEAR(At("a").x, 0, 1e-4);
  EXPECT_NEAR(At("a").y, 1, 1e-4);
  MoveTo(3.6f, 0.5f);  // 0.67 from (3, 0)
  Up();
  // Less the grab offset, the object was dropped at (3.4, 0.3), within radiusCorrect of its place;
  // the snap then removes the rest of the distance.
  EXPECT_TRUE(Near(At("a"), 3, 0));
  EXPECT_TRUE(level->data[0].isCorrect());
  EXPECT_TRUE(Shown("a correct"));
  EXPECT_EQ(Successes(), 1);
  EXPECT_THAT(clips, ElementsAre("move", "correct"));

  clips.clear();
  // The clips were cleared just before, so picking the object up again would show as a new "move".
  Drag(3, 0, -3, 0);  // a placed entry is not picked up again
  EXPECT_TRUE(Near(At("a"), 3, 0));
  EXPECT_TRUE(clips.empty());
}

TEST_F(LevelMovingTest, ADropOutOfRangeOrExactlyAtTheToleranceGoesBack) {
  Begin();
  for (float x : {5.0f, 4.0f}) {  // 2 away, then exactly radiusCorrect away
    SCOPED_TRACE(x);
    Down(-3, 0);
    MoveTo(x, 0);
    // Screen-to-world rounding would leave the drop a hair off; the release frame moves nothing.
    Object("a").transform().SetPosition({x, 0, 0});
    ASSERT_EQ(level->data[0].GetRange(), x - 3);
    Up();
    engine->StepSeconds(0.4);
    EXPECT_TRUE(Near(At("a"), -3, 0));
    EXPECT_TRUE(Shown("a released"));
    EXPECT_FALSE(level->data[0].isCorrect());
  }
  EXPECT_EQ(Failures(), 2);
  EXPECT_EQ(Successes(), 0);
}

TEST_F(LevelMovingTest, ADecoySnapsAndReactsButFailsEveryTimeAndNeverCounts) {
  Begin();
  for (float from : {-3.0f, 3.0f}) {
    // The first round starts at the decoy's own position, the second at the place it has snapped
    // to: since it is not marked correct, it can be picked up again.
    Drag(0, from, 0.3f, 3);
    EXPECT_TRUE(Near(At("b"), 0, 3)) << "snapped to its place";
    EXPECT_TRUE(Shown("b correct"));
    EXPECT_FALSE(level->data[1].isCorrect());
  }
  EXPECT_EQ(Failures(), 2);
  EXPECT_EQ(level->index, 0);
}

TEST_F(LevelMovingTest, WithIsAnyTheFirstCorrectMoveWinsWithoutItEveryEntryMust) {
  Begin();
  Drag(-3, 0, 3, 0);
  // Ends about 4.2 from (-3, -3), beyond radiusCorrect, which is what an inverted entry asks for.
  Drag(-3, -3, 0, -6);  // inverted: far away is right
  EXPECT_EQ(Wins(), 0) << "d is still in its place";
  EXPECT_TRUE(Near(At("c"), 0, -6)) << "a relative entry is not snapped";
  Drag(3, -3, 3, 3);
  EXPECT_TRUE(Near(At("d"), 3, -3)) << "a rewinding entry goes back even when right";
  EXPECT_TRUE(level->data[3].isCorrect());
  EXPECT_EQ(Wins(), 0) << "the decoy never counts, so only isAny can win here";

  // The second half needs the objects back at their starting positions and a level begun with
  // isAny set.
  Restart();
  WriteSoundTable();
  Begin(/*any=*/true);
  Drag(0, -3, 0, 3);  // the decoy first: no win
  EXPECT_EQ(Wins(), 0);
  Drag(-3, 0, 3, 0);
  EXPECT_EQ(Wins(), 1);
  EXPECT_FALSE(Object("door").activeSelf());
  EXPECT_TRUE(level->isDone);
  // Would be a right move for "c" if the level still took input, so the object staying put shows
  // that it does not.
  Drag(-3, -3, 0, -6);
  EXPECT_TRUE(Near(At("c"), -3, -3)) << "no input once the level is done";
}

TEST_F(LevelMovingTest, AnInvertedEntryDroppedNearItsPlaceIsRejected) {
  Begin();
  // Dropped 0.5 from its place, which would be right for a plain entry; inversion turns it into a
  // failure.
  Drag(-3, -3, -2.5f, -3);
  EXPECT_TRUE(Near(At("c"), -3, -3));
  EXPECT_TRUE(Shown("c released"));
  EXPECT_EQ(Failures(), 1);
  EXPECT_FALSE(level->data[2].isCorrect());
}

TEST_F(LevelMovingTest, SequenceModeRejectsAnEntryOutOfTurnEvenInRange) {
  Begin(false, /*sequence=*/true);
  // This drop is exactly on d's place, so only the turn can be the reason for the refusal: index
  // is 0 and d's is 3.
  Drag(3, -3, 3, 3);  // d's turn is fourth
  EXPECT_FALSE(level->data[3].isCorrect());
  EXPECT_TRUE(Near(At("d"), 3, -3)) << "a rewinding entry goes back";
  Drag(-3, -3, 0, -6);  // c, also early: no rewind, so it stays where dropped
  EXPECT_TRUE(Near(At("c"), 0, -6));
  EXPECT_EQ(Failures(), 2);
  Drag(-3, 0, 3, 0);
  EXPECT_EQ(level->index, 1);
  Drag(0, -3, 0, 3);  // the decoy takes its turn but does not advance the sequence
  EXPECT_EQ(level->index, 1);
  // Five units from its place, so the distance is right for an inverted entry; but index is still
  // 1 and c's is 2.
  Drag(0, -6, -3, -8);
  EXPECT_FALSE(level->data[2].isCorrect()) << "the sequence stopped at the decoy";
}

TEST_F(LevelMovingTest, APressAwayFromEveryObjectOrOnTheUiPicksNothingUp) {
  Begin();
  // The nearest object, "a", is about 2.1 away, more than radiusClick.
  Drag(-1.5f, 1.5f, 3, 0);
  // The flag is set by a static call and not on the level, so it is cleared again as soon as the
  // drag is over.
  GameManager::SetIsClickOnUi(true);
  Drag(-3, 0, 3, 0);
  GameManager::SetIsClickOnUi(false);
  EXPECT_TRUE(Near(At("a"), -3, 0));
  EXPECT_TRUE(clips.empty());
  EXPECT_EQ(Failures(), 0);
}

TEST_F(LevelMovingTest, AnEntryWithoutAShapeIsOneErrorNamingLevelObjectAndField) {
  Write("Levels/Broken.json", R"({ "name": "Broken",
    "components": [ { "type": "LevelMoving", "data": [ { "target": "cup" }, {} ] } ],
    "children": [ { "name": "cup" } ] })");
  LogCapture log;
  GameObject* root = Instantiate(Resources::Load<Template>("Levels/Broken"));
  root->GetComponent<LevelMoving>()->BeginLevel();
  EXPECT_EQ(log.Count("Broken(Clone): 'Broken(Clone)' LevelMoving.data[0].target: 'cup' has no 2D collision shape",
                      LogLevel::Error), 1) << log.Joined();
  EXPECT_EQ(log.Count("LevelMoving.data[1].target: no object is set", LogLevel::Error), 1);
  // Presses where the cup stands, since it has no transform of its own. Nothing is asserted
  // afterwards: the drag only has to run through with both broken entries in the list.
  Drag(0, 0, 3, 3);  // and the level goes on
}
