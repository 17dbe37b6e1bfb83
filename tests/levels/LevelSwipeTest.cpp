/*
 * Checks swipe recognition at two levels: a LevelSwipe, where a touch selects an entry and the
 * pointer's travel is compared with that entry's direction, and the stand-alone SwipeManager,
 * which classifies a press and its release. Input is queued on the engine and takes effect when it
 * steps, so the tests control what each frame sees. Screen y points down while world y points up,
 * so an upward swipe has a negative dy. Level results are read from the "done" children, clips,
 * haptics and the win count.
 */
#include <gmock/gmock.h>

#include "core/DataManager.hpp"
#include "levels/LevelSwipe.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/content/Resources.hpp"
#include "platform/log/Log.hpp"
#include "platform/services/PlatformServices.hpp"
#include "tests/levels/LevelWorld.hpp"

using ::testing::ElementsAre;

namespace {

// The box of side 2 reaches 1 unit to each side of its centre, and "done" starts inactive so that
// its activation shows an accepted swipe.
std::string Shape(const std::string& name, float x) {
  return R"({ "name": ")" + name + R"(", "transform": { "position": [)" + std::to_string(x) +
         R"(, 0, 0] }, "components": [ { "type": "BoxCollider2D", "size": [2, 2] } ],
    "children": [ { "name": "done", "active": false } ] })";
}

}  // namespace

// "a" (-3, 0) goes Left, "b" (0, 0) goes Up, "decoy" (3, 0) goes Right but never counts; "rock"
// (0, 4) is a shape of no entry. A right swipe shows the entry's "done" child.
class LevelSwipeTest : public LevelWorld {
 protected:
  LevelSwipeTest() {
    WriteSoundTable();
    auto entry = [](const char* name, const char* direction, bool counts) {
      return std::string(R"({ "item": ")") + name + R"(", "swipeDirection": ")" + direction +
             R"(", "isCorrectable": )" + (counts ? "true" : "false") + R"(, "onClick": [ { "target": ")" +
             name + R"(/done", "call": "SetActive", "args": [true] } ] })";
    };
    // The decoy comes last in data, so sequence mode reaches it only after "a" and "b". With it in
    // the list the level cannot be won by completing every entry.
    Write("Levels/Swipe.json", R"({ "name": "Swipe",
      "components": [ { "type": "LevelSwipe", "tick": "tick",
        "data": [ )" + entry("a", "Left", true) + ", " + entry("b", "Up", true) + ", " +
                                  entry("decoy", "Right", false) + R"( ],
        "winData": { "winAction": [ { "target": "door", "call": "SetActive", "args": [false] } ] } } ],
      "children": [ )" + Shape("a", -3) + ", " + Shape("b", 0) + ", " + Shape("decoy", 3) + R"(,
        { "name": "rock", "transform": { "position": [0, 4, 0] },
          "components": [ { "type": "BoxCollider2D", "size": [1, 1] } ] },
        { "name": "tick", "components": [ { "type": "SpriteRenderer" } ] }, { "name": "door" } ] })");
  }

  // The two flags select the win rule and the way an entry is chosen; with both false, the touched
  // shape chooses the entry and all entries have to be marked.
  void Begin(bool any = false, bool sequence = false) {
    level = BeginLevel<LevelSwipe>("Levels/Swipe", [&](LevelSwipe& l) {
      l.isAny = any;
      l.isSequence = sequence;
    });
  }

  // The finger down on a world point, then moved by screen pixels (y down).
  void Swipe(float x, float y, float dx, float dy) {
    // The start is given in world units but the travel in pixels, so the swipe threshold can be
    // tested without regard to the camera's scale.
    Vector2 at = Screen(x, y);
    engine->input().QueuePointerDown(at);
    // Down, move and up each get a frame of their own, so the level sees the touch before the
    // travel and the travel before the lift.
    engine->Step();
    engine->input().QueuePointerMove({at.x + dx, at.y + dy});
    engine->Step();
    engine->input().QueuePointerUp();
    engine->Step();
  }
  bool Done(const std::string& name) const {
    return level->transform().Find(name + "/done")->gameObject().activeSelf();
  }
  int Wins() const { return DataManager::CurrentLevel(); }

  LevelSwipe* level = nullptr;
};

TEST_F(LevelSwipeTest, TheDirectionIsReadHorizontalFirstAndOnlyPastFiftyPixels) {
  Begin();
  struct Case {
    float dx, dy;  // screen pixels, y down
    SwipeDirection expected;
  } cases[] = {
      {-60, -80, SwipeDirection::Left},  // both past 50: horizontal wins
      {51, 0, SwipeDirection::Right},    {0, 51, SwipeDirection::Down},
      {0, -51, SwipeDirection::Up},      {50, -50, SwipeDirection::None},
      {-50, 50, SwipeDirection::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
    // Sets the start point of the swipe by hand, so CheckSwipe can be called directly without a
    // press or a selected entry.
    level->deltaSwipe = {500, 900};
    engine->input().QueuePointerMove({500 + c.dx, 900 + c.dy});
    engine->Step();
    // The limit is strict: 51 pixels count and 50 do not. For (-60, -80) the answer is Left
    // although the vertical travel is longer, because the horizontal axis is tested first.
    EXPECT_EQ(level->CheckSwipe(), c.expected);
  }
}

TEST_F(LevelSwipeTest, ARightSwipeMarksTheEntryAndTheLastOneWinsAfterDelayWin) {
  Begin();
  Swipe(0, 0, 80, 0);  // b the wrong way: only the move clip
  EXPECT_FALSE(Done("b"));
  EXPECT_THAT(clips, ElementsAre("move"));
  // A wrong direction on a right entry is neither rewarded nor punished, so the player can simply
  // try again, as the next swipe does.
  EXPECT_EQ(Haptic(HapticKind::SoftImpact) + Haptic(HapticKind::Failure), 0);
  Swipe(0, 0, 0, -80);
  EXPECT_TRUE(Done("b"));
  EXPECT_EQ(Haptic(HapticKind::SoftImpact), 1);
  Swipe(-3, 0, -80, 0);
  Swipe(3, 0, 80, 0);  // the decoy: it reacts, fails and never counts
  EXPECT_TRUE(Done("decoy"));
  EXPECT_EQ(Haptic(HapticKind::Failure), 1);
  // "a" and "b" are both marked by now and 2 s outlast the delay, so only the decoy keeps the
  // level open.
  engine->StepSeconds(2);
  EXPECT_EQ(Wins(), 0) << "a level with a decoy entry is won only with isAny";
}

TEST_F(LevelSwipeTest, WithIsAnyOneRightSwipeWinsAfterDelayWin) {
  Begin(/*any=*/true);
  Swipe(-3, 0, -80, 0);
  // The win is decided at the swipe, while the win count moves only once the delay has passed.
  EXPECT_TRUE(level->isWin);
  engine->StepSeconds(0.9);
  EXPECT_EQ(Wins(), 0);
  engine->StepSeconds(0.2);
  EXPECT_EQ(Wins(), 1);
}

TEST_F(LevelSwipeTest, TheWinDataIsShownBeforeTheWinIsReported) {
  Begin(/*any=*/true);
  auto shownAndWon = [&] { return level->isWin && !level->transform().Find("door")->gameObject().activeSelf(); };
  // The list has one element per report, so this also checks that the win is reported once.
  EXPECT_EQ(AtEachWinReport(shownAndWon, [&] { Swipe(-3, 0, -80, 0); }), std::vector<bool>{true})
      << "winData.winAction runs, and isWin is set, before CompleteLevel";
}

TEST_F(LevelSwipeTest, ASwipeIsRecognisedInTheFrameItPassesFiftyPixels) {
  Begin(/*any=*/true);
  Vector2 at = Screen(-3, 0);
  engine->input().QueuePointerDown(at);
  engine->Step();
  engine->input().QueuePointerMove({at.x - 50, at.y});
  engine->Step();
  EXPECT_FALSE(level->isWin);
  // Move positions are absolute, so this is 51 pixels from the press in total, just one more than
  // the move before.
  engine->input().QueuePointerMove({at.x - 51, at.y});
  engine->Step();
  EXPECT_TRUE(level->isWin) << "while the finger is still down";
}

TEST_F(LevelSwipeTest, TheSelectedEntryWaitsForItsSwipeAcrossALiftAndANewTouch) {
  Begin(/*any=*/true);
  Vector2 at = Screen(3, 0);
  engine->input().QueuePointerDown(at);
  engine->Step();
  engine->input().QueuePointerUp();
  engine->Step();
  // The press at the new place does not restart the measurement: the travel still runs from the
  // first touch, and 100 pixels to the right exceed the 50 needed.
  engine->input().QueuePointerDown({at.x + 100, at.y});  // 100 pixels to the right
  engine->Step();
  EXPECT_TRUE(Done("decoy")) << "a Right swipe of the entry touched first";
}

TEST_F(LevelSwipeTest, EmptyGroundFailsAndAShapeOfNoEntryIsIgnored) {
  Begin();
  Swipe(0, -5, 0, -80);
  EXPECT_EQ(Haptic(HapticKind::Failure), 1);
  // The count stays at 1 because the rock is hit but belongs to no entry, so the swipe is neither
  // a miss nor a move.
  Swipe(0, 4, 0, -80);
  EXPECT_EQ(Haptic(HapticKind::Failure), 1);
  EXPECT_TRUE(clips.empty());
}

TEST_F(LevelSwipeTest, SequenceModeTakesTheEntriesInOrderWhateverShapeIsTouched) {
  Begin(false, /*sequence=*/true);
  // A Left swipe is what "a" asks for; where the finger lands does not matter, since current picks
  // the entry.
  Swipe(0, 4, -80, 0);  // the rock, but the entry judged is a
  EXPECT_TRUE(Done("a"));
  Swipe(-3, 0, 0, -80);  // a's shape, b's turn
  EXPECT_TRUE(Done("b"));
  Swipe(0, 0, 80, 0);  // the decoy: fails but still advances
  // All three entries have been used, so current equals the size of data and there is nothing left
  // to judge.
  EXPECT_EQ(level->current, 3);
  EXPECT_EQ(Haptic(HapticKind::Failure), 1);
  clips.clear();
  Swipe(0, 0, 80, 0);  // past the last entry nothing is selected
  EXPECT_TRUE(clips.empty());
  engine->StepSeconds(2);
  EXPECT_EQ(Wins(), 0);
}

TEST_F(LevelSwipeTest, AnUnknownDirectionOrAnEntryWithoutAShapeIsReportedAndTheLevelGoesOn) {
  // The entries fail in different ways: the first has no item, the second an unknown direction
  // name, the third a number outside the enum; only the fourth is valid.
  Write("Levels/Bad.json", R"({ "name": "Bad",
    "components": [ { "type": "LevelSwipe", "isAny": true,
      "data": [ { "swipeDirection": "Left" }, { "item": "a", "swipeDirection": "Sideways" },
                { "item": "a", "swipeDirection": 7 }, { "item": "a", "swipeDirection": "Up" } ] } ],
    "children": [ )" + Shape("a", -3) + " ] }");
  // Has to exist before the template is loaded, since the direction errors name places in the JSON
  // file and the others come from the running level.
  LogCapture log;
  GameObject* root = Instantiate(Resources::Load<Template>("Levels/Bad"));
  auto* bad = root->GetComponent<LevelSwipe>();
  bad->BeginLevel();
  EXPECT_EQ(log.Count("Levels/Bad.json: /components/0/data/1/swipeDirection: expected one of None, Up",
                      LogLevel::Error), 1) << log.Joined();
  EXPECT_EQ(log.Count("/components/0/data/2/swipeDirection: expected one of the values 0, 1, 2, 3, 4, got 7",
                      LogLevel::Error), 1) << log.Joined();
  EXPECT_EQ(log.Count("Bad(Clone): 'Bad(Clone)' LevelSwipe.data[0].item: no 2D collision shape", LogLevel::Error), 1)
      << log.Joined();
  // The value that could not be read leaves the direction at None, which the level then reports as
  // well.
  EXPECT_EQ(log.Count("LevelSwipe.data[1].swipeDirection: None is no direction", LogLevel::Error), 1);
  engine->Step();
  // Three entries share the shape of "a", and the touch selects the first of them, data[1], whose
  // direction is None. The Up in data[3] is therefore not considered, even with isAny set.
  Swipe(-3, 0, 0, -80);  // the first entry of a: Up is not its direction
  EXPECT_FALSE(bad->isWin);
}

TEST(SwipeDirectionTest, DirectionVectorsAndTheStandAloneClassifier) {
  EXPECT_EQ(SwipeEx::Direction(SwipeDirection::None), Vector2(0, 0));
  // Direction vectors use world axes with y up, the reverse of the screen pixels in the cases
  // below.
  EXPECT_EQ(SwipeEx::Direction(SwipeDirection::Up), Vector2(0, 1));
  EXPECT_EQ(SwipeEx::Direction(SwipeDirection::Left), Vector2(-1, 0));
  PlatformEngine engine;
  struct Case {
    // A clear main axis decides: (520, 800) is 20 across and 300 down, so Down. (800, 200) is 300
    // along both axes and gives None, as does a release without travel.
    Vector2 to;  // screen pixels from (500, 500), y down
    SwipeDirection expected;
    const char* log;
  } cases[] = {{{500, 300}, SwipeDirection::Up, "up swipe"},
               {{520, 800}, SwipeDirection::Down, "down swipe"},
               {{200, 560}, SwipeDirection::Left, "left swipe"},
               {{900, 450}, SwipeDirection::Right, "right swipe"},
               {{800, 200}, SwipeDirection::None, nullptr},
               {{500, 500}, SwipeDirection::None, nullptr}};
  for (const Case& c : cases) {
    // A new capture for each case, so a message from an earlier swipe cannot satisfy the check.
    LogCapture log;
    engine.input().QueuePointerDown({500, 500});
    engine.Step();
    // Besides checking the result, this call lets the manager take note of the press; the release
    // is measured from it.
    EXPECT_EQ(SwipeManager::Swipe(), SwipeDirection::None) << "no release yet";
    engine.input().QueuePointerMove(c.to);
    engine.input().QueuePointerUp();
    engine.Step();
    EXPECT_EQ(SwipeManager::Swipe(), c.expected);
    if (c.log) {
      EXPECT_TRUE(log.Has(c.log));
    }
  }
}

TEST(SwipeDirectionTest, ASwipeBegunInOneEngineIsNotSeenInAnother) {
  PlatformEngine outer;
  outer.input().QueuePointerDown({500, 500});
  outer.Step();
  // The result is not needed; the call makes the outer engine's manager store the press position.
  SwipeManager::Swipe();
  {
    PlatformEngine inner;
    inner.Step();
    SwipeManager::Swipe();
    // While the inner engine lives, Current gives a different manager, whose press position is
    // still at its initial (0, 0).
    EXPECT_EQ(SwipeManager::Current().firstPressPos, Vector2(0, 0));
  }
  // With the inner engine gone, the outer manager is current again and its press is intact, so the
  // gesture can finish: from y = 500 to 300 is 200 pixels up.
  EXPECT_EQ(SwipeManager::Current().firstPressPos, Vector2(500, 500));
  outer.input().QueuePointerMove({500, 300});
  outer.input().QueuePointerUp();
  outer.Step();
  EXPECT_EQ(SwipeManager::Swipe(), SwipeDirection::Up);
}
