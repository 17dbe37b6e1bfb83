/*
 * Plays a LevelPickItem through simulated taps and checks what each tap causes: star and miss
 * effects, sound clips, haptics, marks on the entries and, after a delay, the win. The fixture
 * writes its templates as JSON before a level is loaded; each test then starts a level, taps world
 * points and lets engine time run. All of this happens in one shared world, so the order of taps
 * and time steps is part of each case.
 */
#include <gmock/gmock.h>

#include "core/DataManager.hpp"
#include "core/GameManager.hpp"
#include "levels/LevelPickItem.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/content/Resources.hpp"
#include "platform/log/Log.hpp"
#include "platform/runtime/World.hpp"
#include "tests/levels/LevelWorld.hpp"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The box has side 2 and is centred on the object, so "a" at (-3, 0) is hit for x from -4 to -2
// and y from -1 to 1. The "mark" child starts inactive, so finding it active proves that the
// onClick ran.
std::string Item(const std::string& name, float x, float y) {
  return R"({ "name": ")" + name + R"(", "transform": { "position": [)" + std::to_string(x) + ", " +
         std::to_string(y) + R"(, 0] }, "components": [ { "type": "BoxCollider2D", "size": [2, 2] } ],
    "children": [ { "name": "mark", "active": false } ] })";
}

}  // namespace

// "a" (-3, 0) and "b" (0, 0) are right, "x" (3, 0) is wrong, "rock" (0, 3) is a shape of no entry.
// Each listed object's onClick shows its "mark"; the play area is the box of side 10 round (0, 0).
class LevelPickItemTest : public LevelWorld {
 protected:
  LevelPickItemTest() {
    WriteSoundTable();
    Write("Vfx/Star.json", R"({ "name": "Star" })");
    Write("Vfx/Miss.json", R"({ "name": "Miss" })");
    auto entry = [](const char* name, bool right) {
      return std::string(R"({ "item": ")") + name + R"(", "isCorrectable": )" + (right ? "true" : "false") +
             R"(, "onClick": [ { "target": ")" + name + R"(/mark", "call": "SetActive", "args": [true] } ] })";
    };
    // The order of the entries matters: tests reach "a" as data[0] and "x" as data[2], and drop
    // "x" with pop_back.
    Write("Levels/Pick.json", R"({ "name": "Pick",
      "components": [ { "type": "LevelPickItem", "tick": "tick",
        "data": [ )" + entry("a", true) + ", " + entry("b", true) + ", " + entry("x", false) + R"( ],
        "winData": { "winAction": [ { "target": "door", "call": "SetActive", "args": [false] } ] } } ],
      "children": [ )" + Item("a", -3, 0) + ", " + Item("b", 0, 0) + ", " + Item("x", 3, 0) + ", " +
                                  Item("rock", 0, 3) + R"(,
        { "name": "tick", "components": [ { "type": "SpriteRenderer" } ] }, { "name": "door" } ] })");
    GameObject* driver = GameObject::Create("GameManager");
    auto* game = driver->AddComponent<GameManager>();
    game->SetEnabled(false);  // its play area only, not the start of a game
    game->Bounds = {Vector3{0, 0, 0}, Vector3{10, 10, 10}};
  }

  // Has to run before Marked or any other use of level, which is null until then.
  void Begin(bool any = false) {
    level = BeginLevel<LevelPickItem>("Levels/Pick", [&](LevelPickItem& l) { l.isAny = any; });
  }

  bool Marked(const std::string& name) const {
    return level->transform().Find(name + "/mark")->gameObject().activeSelf();
  }
  // Finds instances by the "(Clone)" suffix on the template's name and skips those already
  // destroyed. Positions come in the order of the world's object list, which matters to a test
  // that looks at several effects by index.
  std::vector<Vector3> Placed(const std::string& effect) const {
    std::vector<Vector3> at;
    for (GameObject* o : World::Current().Objects())
      if (o->name() == effect + "(Clone)" && !o->IsDestroyed()) at.push_back(o->transform().position());
    return at;
  }
  std::vector<Vector3> Stars() const { return Placed("Star"); }
  // The current level number serves as the count of wins: it reads 0 when a test starts and 1
  // after its win.
  int Wins() const { return DataManager::CurrentLevel(); }

  LevelPickItem* level = nullptr;
};

TEST_F(LevelPickItemTest, EveryRightObjectMarkedWinsAfterDelayWinWithAStarOnEachTap) {
  Begin();
  level->data.pop_back();  // "x" is no entry here: every entry can be marked
  EXPECT_EQ(level->levelType, LevelType::Click);
  Tap(-2.2f, 0.6f);  // off centre: the star goes on the object
  EXPECT_THAT(Stars(), ElementsAre(Vector3(-3, 0, 0)));
  EXPECT_TRUE(level->data[0].IsCorrect());
  EXPECT_THAT(clips, ElementsAre("correct"));
  // "a" is marked already and "b" is not, so this tap adds a second star and haptic but cannot
  // complete the level.
  Tap(-3, 0);  // again: the same reactions and feedback
  EXPECT_EQ(Stars().size(), 2u);
  EXPECT_EQ(Haptic(HapticKind::SoftImpact), 2);
  EXPECT_FALSE(level->isWin);

  Tap(0, 0);
  EXPECT_TRUE(level->isWin);
  EXPECT_EQ(Haptic(HapticKind::SoftImpact), 3) << "the winning tap has its own feedback";
  // This point is empty ground inside the play area, which would give a Failure haptic if taps
  // were still judged.
  Tap(-3, 4);
  EXPECT_EQ(Haptic(HapticKind::Failure), 0) << "no taps once the win is decided";
  // The two steps bracket the delay: after 0.9 s the win is still pending, after 1.1 s in total it
  // has been reported.
  engine->StepSeconds(0.9);
  EXPECT_EQ(Wins(), 0);
  engine->StepSeconds(0.2);
  EXPECT_EQ(Wins(), 1);
  EXPECT_FALSE(level->transform().Find("door")->gameObject().activeSelf());
}

TEST_F(LevelPickItemTest, TheWinDataIsShownBeforeTheWinIsReported) {
  Begin(/*any=*/true);
  auto shownAndWon = [&] { return level->isWin && !level->transform().Find("door")->gameObject().activeSelf(); };
  // The vector holds one result per report, so comparing with a single true also checks that the
  // win is reported just once.
  EXPECT_EQ(AtEachWinReport(shownAndWon, [&] { Tap(0, 0); }), std::vector<bool>{true})
      << "winData.winAction runs, and isWin is set, before CompleteLevel";
}

TEST_F(LevelPickItemTest, AWrongObjectReactsWithAStarAndFailsButIsNeverMarked) {
  Begin();
  for (int i = 0; i < 3; ++i) Tap(3, 0);
  EXPECT_TRUE(Marked("x")) << "its onClick runs";
  EXPECT_FALSE(level->data[2].IsCorrect());
  EXPECT_EQ(Stars().size(), 3u);
  EXPECT_EQ(Haptic(HapticKind::Failure), 3);
  EXPECT_THAT(clips, ElementsAre("wrong", "wrong", "wrong"));
  // Both right objects are now marked and 2 s outlast the delay, so "x" alone holds the win back.
  Tap(-3, 0);
  Tap(0, 0);
  engine->StepSeconds(2);
  EXPECT_EQ(Wins(), 0) << "a listed wrong object is never marked, so only isAny can win";
}

TEST_F(LevelPickItemTest, WithIsAnyTheFirstRightTapWins) {
  Begin(/*any=*/true);
  // The wrong object goes first, to show that isAny accepts any right entry and not any listed
  // one.
  Tap(3, 0);
  EXPECT_FALSE(level->isWin);
  Tap(0, 0);
  EXPECT_TRUE(level->isWin);
  engine->StepSeconds(1.1);
  EXPECT_EQ(Wins(), 1);
}

TEST_F(LevelPickItemTest, EmptyGroundFailsOnlyInsideThePlayAreaAndAnUnlistedShapeIsIgnored) {
  Begin();
  Tap(-3, 4);     // inside, nothing there
  Tap(4.9f, -4.95f);  // by the edge: inside
  Tap(0, 3);      // the rock: no entry
  Tap(6, 0);      // outside the play area
  // Of the four taps only the first two count: the rock is hit but has no entry, and x = 6 lies
  // beyond the edge at 5.
  EXPECT_EQ(Haptic(HapticKind::Failure), 2);
  EXPECT_THAT(clips, IsEmpty());
  EXPECT_THAT(Stars(), IsEmpty());
  // Each failure is seen where it happened.
  std::vector<Vector3> misses = Placed("Miss");
  // An assertion that stops the test, because the lines below index both elements.
  ASSERT_EQ(misses.size(), 2u);
  EXPECT_LT(Vector3::Distance(misses[0], {-3, 4, 0}), 1e-3f);
  EXPECT_LT(Vector3::Distance(misses[1], {4.9f, -4.95f, 0}), 1e-3f);
}

TEST_F(LevelPickItemTest, WhileChoosingIsDelayedNoTapCountsNotEvenOnEmptyGround) {
  Begin();
  level->SetDelayChoose(0.5f);
  Tap(-3, 0);
  Tap(-3, 4);
  EXPECT_FALSE(Marked("a"));
  EXPECT_EQ(Haptic(HapticKind::Failure), 0);
  // 0.6 s outlasts the 0.5 s delay, so the same tap that was ignored before now counts.
  engine->StepSeconds(0.6);
  Tap(-3, 0);
  EXPECT_TRUE(Marked("a"));
}

TEST_F(LevelPickItemTest, AMissingStarOrShapeIsOneErrorAndTheLevelStillPlays) {
  Write("Vfx/Star.json", "{ not json");
  Write("Levels/Bare.json", R"({ "name": "Bare",
    "components": [ { "type": "LevelPickItem", "data": [ { "item": "ghost" }, { "item": "a" } ] } ],
    "children": [ { "name": "ghost" }, )" + Item("a", -3, 0) + " ] }");
  // Capturing starts before the template is loaded, so errors from loading and from BeginLevel are
  // both counted.
  LogCapture log;
  GameObject* root = Instantiate(Resources::Load<Template>("Levels/Bare"));
  auto* bare = root->GetComponent<LevelPickItem>();
  bare->BeginLevel();
  EXPECT_EQ(log.Count("Bare(Clone): 'Bare(Clone)' LevelPickItem.vfx: no effect 'Vfx/Star'", LogLevel::Error), 1)
      << log.Joined();
  EXPECT_EQ(log.Count("LevelPickItem.data[0].item: 'ghost' has no 2D collision shape", LogLevel::Error), 1);
  // An empty text matches every error, so this total shows that nothing was reported beyond the
  // two errors above.
  EXPECT_EQ(log.Count("", LogLevel::Error), 2) << log.Joined();
  engine->Step();
  Tap(-3, 0);
  EXPECT_TRUE(bare->data[1].IsCorrect()) << "the level goes on";
  EXPECT_FALSE(bare->isWin) << "an entry without a shape can never be marked";
}
