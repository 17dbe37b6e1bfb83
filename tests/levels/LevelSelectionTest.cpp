/*
 * Checks how a LevelSelection judges taps on its items, in the plain mode, where one right item
 * wins, and in sequence mode, where the items must be tapped in list order. Two layers are
 * observed apart: the item's own reaction (its "mark" and "lit" children) and the level's verdict
 * (clips, haptics and the delayed win). Several cases let one layer act without the other. Each
 * test calls Begin first, then taps and steps engine time past the delay to see whether a win
 * arrives.
 */
#include <gmock/gmock.h>

#include "core/DataManager.hpp"
#include "core/GameManager.hpp"
#include "core/LevelManager.hpp"
#include "levels/LevelSelection.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/content/Resources.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "tests/support/UiCover.hpp"
#include "tests/levels/LevelWorld.hpp"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Three 2 x 2 items at x = -3, 0, 3: "a" wrong and once only, "b" and "c" right. Each item's
// "lit" child starts opposite to its isCorrect; its selectEvent sets it to the value passed.
std::string Item(const std::string& name, float x, bool correct, bool once) {
  std::string c = correct ? "true" : "false";
  // The selectEvent has no "args", so SetActive receives the value the event passes. As "lit"
  // starts opposite to isCorrect, a change in it shows both that the event ran and which value it
  // carried.
  return R"({ "name": ")" + name + R"(", "transform": { "position": [)" + std::to_string(x) +
         R"(, 0, 0] },
    "components": [ { "type": "BoxCollider2D", "size": [2, 2] },
      { "type": "SelectItem", "isCorrect": )" + c + R"(, "isOnce": )" + (once ? "true" : "false") +
         R"(, "check": ")" + name + R"(/mark",
        "selectEvent": [ { "target": ")" + name + R"(/lit", "call": "SetActive" } ] } ],
    "children": [ { "name": "mark", "active": false },
                  { "name": "lit", "active": )" + (correct ? "false" : "true") + " } ] }";
}

}  // namespace

// Holds one template with three items, a tick, a hint, a door that the win data hides, and a
// character whose mouth sprite changes when it smiles.
class LevelSelectionTest : public LevelWorld {
 protected:
  LevelSelectionTest() {
    WriteSoundTable();
    // The order in selectionItem is the order that sequence mode expects: "a", then "b", then "c",
    // whatever their isCorrect says.
    Write("Levels/Pick.json", R"({ "name": "Pick",
      "components": [ { "type": "LevelSelection", "tick": "tick", "hintObj": "hint",
        "selectionItem": ["a", "b", "c"],
        "winData": {
          "onComplete": [ { "target": "door", "call": "SetActive", "args": [false] } ] } } ],
      "children": [ )" + Item("a", -3, false, true) + ", " + Item("b", 0, true, false) + ", " +
                              Item("c", 3, true, false) + R"(,
        { "name": "tick", "components": [ { "type": "SpriteRenderer" } ] },
        { "name": "hint" }, { "name": "door" },
        { "name": "mum", "transform": { "position": [0, 3, 0] },
          "components": [ { "type": "Character", "happy": "Sprites/happy" } ],
          "children": [ { "name": "body", "children": [ { "name": "eyes" },
            { "name": "mouth", "components": [ { "type": "SpriteRenderer", "sprite": "Sprites/mouth" } ] } ] } ] } ] })");
    for (const char* mouth : {"mouth", "happy"})
      Write(std::string("Sprites/") + mouth + ".json", R"({ "shape": "circle", "size": [8, 8] })");
  }

  void Begin(bool sequence = false) {
    level = BeginLevel<LevelSelection>("Levels/Pick", [&](LevelSelection& l) { l.isSequence = sequence; });
    // Drops whatever was played while the level started, so the tests compare only the clips that
    // follow their own taps.
    clips.clear();
  }

  GameObject& Child(const std::string& path) const {
    return level->transform().Find(path)->gameObject();
  }
  // Reads the object's own active flag, so an inactive parent would not make a child count as
  // hidden.
  bool Shown(const std::string& path) const { return Child(path).activeSelf(); }
  int Wins() const { return DataManager::CurrentLevel(); }

  static constexpr float kA = -3, kB = 0, kC = 3;
  LevelSelection* level = nullptr;
};

TEST_F(LevelSelectionTest, TheAuthoredKindIsChooseCorrectUnlessTheTemplateSaysOtherwise) {
  Begin();
  EXPECT_EQ(level->levelType, LevelType::ChooseCorrect);
  // An instance built without a template has the same kind, so the value is the class's default
  // and not something the JSON supplied.
  EXPECT_EQ(LevelSelection().levelType, LevelType::ChooseCorrect);
}

TEST_F(LevelSelectionTest, AWrongTapCostsHapticAndSoundAndTheItemReactsAnyway) {
  Begin();
  Tap(kA, 0);
  EXPECT_THAT(clips, ElementsAre("wrong"));
  EXPECT_EQ(Haptic(HapticKind::Failure), 1);
  EXPECT_TRUE(Shown("a/mark"));
  EXPECT_FALSE(Shown("a/lit")) << "selectEvent got isCorrect";
  // Long enough for a win to have come due, so the 0 below means that none was scheduled.
  engine->StepSeconds(2);
  EXPECT_EQ(Wins(), 0);
}

TEST_F(LevelSelectionTest, TheFirstRightTapWinsAfterDelayWinAndNoLaterTapIsJudged) {
  Begin();
  Tap(kC, 0);
  EXPECT_THAT(clips, ElementsAre("right"));
  EXPECT_EQ(Child("mum/body/mouth").GetComponent<SpriteRenderer>()->sprite->name, "happy")
      << "the characters smile at the tap, not a delayWin later";
  EXPECT_TRUE(Shown("c/lit"));
  Tap(kB, 0);  // another right answer, too late
  EXPECT_FALSE(Shown("b/mark")) << "items are inert once the win is scheduled";
  Child("b").GetComponent<SelectItem>()->SetInterect(true);  // as an authored event could
  // The item takes taps again and reacts, but the clip list stays as it was: the level itself has
  // stopped judging, independently of the items being inert.
  Tap(kB, 0);
  EXPECT_TRUE(Shown("b/mark"));
  EXPECT_THAT(clips, ElementsAre("right")) << "still not judged: one win only";

  engine->StepSeconds(0.9);
  EXPECT_EQ(Wins(), 0);
  // In the plain mode the haptic comes with the win and not with the right tap, so it is still 0
  // here and 1 after the next step.
  EXPECT_EQ(Haptic(HapticKind::SoftImpact), 0);
  engine->StepSeconds(0.2);
  EXPECT_EQ(Wins(), 1);
  EXPECT_EQ(Haptic(HapticKind::SoftImpact), 1);
  EXPECT_THAT(clips, ElementsAre("right", "clap", "levelComplete"));
  EXPECT_TRUE(Shown("tick"));
  EXPECT_FALSE(Shown("door")) << "winData.onComplete ran";
  // Waits well past the delay once more, to catch a second win from the extra tap on "b".
  engine->StepSeconds(3);
  EXPECT_EQ(Wins(), 1);
}

TEST_F(LevelSelectionTest, InertItemsTakeNoTapAtAll) {
  Begin();
  Tap(kA, 0);  // wrong and once only: inert from now on
  clips.clear();
  Tap(kA, 0);
  Child("b").GetComponent<SelectItem>()->SetInterect(false);
  Tap(kB, 0);
  EXPECT_THAT(clips, IsEmpty());
  // The one failure is from the first tap on "a"; clearing clips does not reset the haptic counts.
  EXPECT_EQ(Haptic(HapticKind::Failure), 1);
  EXPECT_FALSE(Shown("b/mark"));
  EXPECT_FALSE(Shown("b/lit"));
  engine->StepSeconds(2);
  EXPECT_EQ(Wins(), 0);
}

TEST_F(LevelSelectionTest, APressThatBeganOnTheUiIsNotJudgedButTheItemStillReacts) {
  Begin();
  GameManager::SetIsClickOnUi(true);
  Tap(kB, 0);
  EXPECT_THAT(clips, IsEmpty());
  EXPECT_EQ(Haptic(HapticKind::SoftImpact) + Haptic(HapticKind::Failure), 0);
  EXPECT_TRUE(Shown("b/mark"));
  EXPECT_TRUE(Shown("b/lit"));
  // The flag is cleared before time runs, so the missing win shows that the tap was dropped and
  // not merely held back until the flag went away.
  GameManager::SetIsClickOnUi(false);
  engine->StepSeconds(2);
  EXPECT_EQ(Wins(), 0);
}

TEST_F(LevelSelectionTest, AnItemUnderAPopupHearsNothingOfATapOnThePopup) {
  Begin();
  // The cover sits under a parent object, and it is this parent that is switched off later to
  // uncover the items.
  GameObject* popup = &MakeUiCover("Popup")->transform().parent()->gameObject();
  Tap(kA, 0);
  Tap(kB, 0);
  EXPECT_THAT(clips, IsEmpty());
  EXPECT_EQ(Haptic(HapticKind::SoftImpact) + Haptic(HapticKind::Failure), 0);
  EXPECT_FALSE(Shown("a/mark"));
  EXPECT_FALSE(Shown("b/lit")) << "no authored reaction either";
  engine->StepSeconds(2);
  EXPECT_EQ(Wins(), 0);

  // The same tap on "a" now gets through, which shows that the popup alone had blocked it.
  popup->SetActive(false);
  Tap(kA, 0);
  EXPECT_THAT(clips, ElementsAre("wrong"));
  EXPECT_TRUE(Shown("a/mark"));
}

TEST_F(LevelSelectionTest, SequenceWinsOnTheTapThatCompletesTheOrder) {
  Begin(true);
  Tap(kB, 0);  // out of order, though isCorrect
  EXPECT_EQ(level->currentIndex, 0);
  EXPECT_THAT(clips, ElementsAre("wrong"));
  EXPECT_TRUE(Shown("b/lit")) << "isCorrect still reaches selectEvent";
  Tap(kA, 0);  // right in order, though not isCorrect
  // The index is 1, so "b" is expected; "c" is judged wrong although its isCorrect is true, and
  // progress is not reset.
  Tap(kC, 0);  // wrong: the expected index stays
  EXPECT_EQ(level->currentIndex, 1);
  Tap(kB, 0);
  Tap(kC, 0);
  EXPECT_EQ(level->currentIndex, 3);
  // One clip per tap in order: b too early, a, c too early, b, c.
  EXPECT_THAT(clips, ElementsAre("wrong", "right", "wrong", "right", "right"));
  EXPECT_EQ(Haptic(HapticKind::Failure), 2);
  Tap(kA, 0);  // the order is complete: nothing is judged any more
  EXPECT_EQ(clips.size(), 5u);

  engine->StepSeconds(0.9);
  EXPECT_EQ(Wins(), 0);
  engine->StepSeconds(0.2);
  EXPECT_EQ(Wins(), 1);
  // The three right taps gave one haptic each, unlike the plain mode, where the single haptic
  // belongs to the win.
  EXPECT_EQ(Haptic(HapticKind::SoftImpact), 3) << "the win adds no haptic in sequence mode";
  EXPECT_FALSE(Shown("door"));
}

// Level flow hears of the win once the level has ended (hint hidden, tick up, no item taking
// taps); the win data follows in the same call, so the frame never ends between the two.
TEST_F(LevelSelectionTest, TheWinIsReportedOnceTheLevelHasEndedAndItsWinDataFollowsAtOnce) {
  for (bool sequence : {false, true}) {
    SCOPED_TRACE(sequence ? "sequence" : "any right item");
    // Each mode gets a fresh world, so the win of the first pass does not carry over into the
    // second.
    Restart();
    Begin(sequence);
    // Puts the hint up, so that finding it hidden at the report means the end of the level took it
    // down.
    level->ShowHint();
    // Each default is the opposite of what is expected below, so a field that was not filled in
    // would fail its check.
    struct Seen {
      bool tick = false, hint = true, itemTakesTaps = true, door = false;
    } atReport;
    int reports = 0;
    bool doorAtFrameEnd = true;
    LevelManager::OnCompleteLevel().Subscribe([&] {
      ++reports;
      atReport = {Shown("tick"), Shown("hint"), false, Shown("door")};
      // Starts from the false set in the line above and turns true if even one item still takes
      // taps.
      for (const Ref<SelectItem>& item : level->selectionItem) atReport.itemTakesTaps |= item->interact;
    });
    engine->frameEnded.Subscribe([&] {
      if (reports == 1 && doorAtFrameEnd) doorAtFrameEnd = Shown("door");
    });
    // Sequence mode needs all three taps in order, while the plain mode is won by "c" alone.
    for (float x : sequence ? std::vector<float>{kA, kB, kC} : std::vector<float>{kC}) Tap(x, 0);
    engine->StepSeconds(1.1);
    ASSERT_EQ(reports, 1);
    EXPECT_TRUE(atReport.tick);
    EXPECT_FALSE(atReport.hint);
    EXPECT_FALSE(atReport.itemTakesTaps);
    EXPECT_TRUE(atReport.door) << "the win data comes after the report";
    EXPECT_FALSE(doorAtFrameEnd) << "and in the same frame";
  }
}

TEST_F(LevelSelectionTest, ALevelReplacedBeforeItsWinComesDueNeverCompletes) {
  Begin();
  Tap(kB, 0);
  // The win is already scheduled at this point; destroying the level's object has to cancel it, or
  // it would be credited after the level is gone.
  Destroy(&level->gameObject());
  engine->StepSeconds(2);
  EXPECT_EQ(Wins(), 0);
}
