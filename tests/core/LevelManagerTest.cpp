/*
 * Drives LevelManager through whole runs: Init creates the stored level, Solve ends it and
 * LoadNewLevel brings the next. The outcome is read from the scene, the stored progress, the log
 * and the recorded screens. Delays are tested by stepping the engine just short of a moment and
 * then just past it, so the steps between the calls matter as much as the calls. Some tests delete
 * a content file in the middle of a run to show that a level comes from memory; others change
 * files and call Restart so that a new engine reads them.
 */
#include "core/LevelManager.hpp"

#include "common/SoundManager.hpp"
#include "core/DataManager.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/runtime/Time.hpp"
#include "tests/core/LevelFixture.hpp"

void HandLevel::Reflect(TypeBuilder<HandLevel>& t) {
  // HandLevel lists no fields of its own, so the ones its level files set, such as `tick` and
  // `hintObj`, come in through the base.
  t.Base<LevelBase>().Method("Solve", &HandLevel::Solve);
}
// The level files name this type in their "type" entry, so it has to be registered before a level
// can be created.
REGISTER_COMPONENT(HandLevel)

namespace {

int CountNamed(const std::string& name) {
  int n = 0;
  // The world can still list an object that has been destroyed, so those are left out of the
  // count.
  for (GameObject* o : Engine::Current().world().Objects())
    if (o->name() == name && !o->IsDestroyed()) ++n;
  return n;
}

}  // namespace

TEST_F(LevelFlowTest, TheStartCreatesTheStoredLevelWithItsTextsAndNoChecks) {
  LogCapture log;
  levels->Init("");
  HandLevel* level = Current();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->gameObject().name(), "Level 1(Clone)");
  EXPECT_EQ(level->title, "Tap the biggest");
  EXPECT_EQ(level->tileHint, "Look again");
  EXPECT_EQ(level->titleWin, "Well seen");
  EXPECT_EQ(level->begun, 1);
  // Neither object is authored as inactive, so it is the creation of the level that hides them.
  EXPECT_FALSE(level->tick->gameObject().activeSelf());
  EXPECT_FALSE(level->hintObj->activeSelf());
  EXPECT_TRUE(levels->isPlay);
  EXPECT_TRUE(log.Has("Initialize level success"));
  EXPECT_FALSE(log.Has("checking connection...."));
  EXPECT_TRUE(DataManager::IsFreeHint());
}

TEST_F(LevelFlowTest, ALevelWithoutARowKeepsItsAuthoredTexts) {
  // The stored index counts from zero: 1 is Level 2, which has no row in the texts sheet.
  DataManager::SetCurrentLevel(1);
  levels->Init("");
  EXPECT_EQ(Current()->title, "authored");
}

TEST_F(LevelFlowTest, CompletingStoresProgressFirstAndOpensTheWinPopupASecondLater) {
  levels->Init("");
  int raised = 0;
  // The handler runs inside Solve, so its checks see the state at the moment of the event and not
  // the final one.
  LevelManager::OnCompleteLevel().Subscribe([&] {
    ++raised;
    EXPECT_EQ(DataManager::CurrentLevel(), 1);
    EXPECT_EQ(DataManager::CurrentLevelDisplay(), 1);
    EXPECT_EQ(Current()->ended, 1) << "the level has ended before its win is reported";
  });
  Current()->Solve();
  // Shows that the handler ran; without it, its checks could be skipped unnoticed.
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(Current()->ended, 1);
  EXPECT_FALSE(levels->isPlay);
  EXPECT_EQ(screens.Count("HideMainUI"), 1);
  EXPECT_EQ(screens.Count("Win:Well seen"), 0);
  // The samples at 0.9 and 1.1 s enclose the one-second delay.
  engine->StepSeconds(0.9);
  EXPECT_EQ(screens.Count("Win:Well seen"), 0);
  engine->StepSeconds(0.2);
  EXPECT_EQ(screens.Count("Win:Well seen"), 1);
  EXPECT_NE(Current(), nullptr) << "the solved level stays under the win popup";

  // Quitting on the win popup resumes at the next level.
  Restart();
  // The data folder survived the restart and holds index 1 from the win.
  levels->Init("");
  EXPECT_EQ(Current()->gameObject().name(), "Level 2(Clone)");
}

TEST_F(LevelFlowTest, AWinSoundsTheClapAndTheFanfareTogether) {
  levels->Init("");
  auto* sound = Zevra::Common::SoundManager::Instance();
  Current()->Solve();
  ASSERT_TRUE(sound->speaker);
  auto table = sound->SoundTable();
  // Both tones last two seconds and no frame has run since the win, so neither can have ended yet.
  // The order matters too: clap first.
  EXPECT_EQ(sound->speaker->ringingOneShots(),
            (std::vector<std::shared_ptr<const AudioClip>>{table->clap, table->levelComplete}));
}

TEST_F(LevelFlowTest, TheNextLevelReplacesTheSolvedOneAndIsChecked) {
  LogCapture log;
  levels->Init("");
  Current()->Solve();
  levels->LoadNewLevel();
  engine->StepFrames(1);
  EXPECT_EQ(CountNamed("Level 1(Clone)"), 0);
  EXPECT_EQ(Current()->gameObject().name(), "Level 2(Clone)");
  // The check starts with the second level; creating the first one logs none.
  EXPECT_TRUE(log.Has("checking connection...."));
}

TEST_F(LevelFlowTest, TheNextLevelIsPreparedUnderTheWinPopupAndKeptThroughAnUnload) {
  levels->Init("");
  Current()->Solve();
  engine->StepSeconds(LevelManager::kPrepareSeconds + 0.1);
  // From here the level comes from memory: not even its file is read again.
  std::filesystem::remove(content.path() / "Levels" / "Level 2.json");
  Resources::UnloadUnusedAssets();  // as the win popup's Next does
  // The file is gone and unused assets have been dropped, so this works only if the prepared level
  // was still being held.
  levels->LoadNewLevel();
  engine->StepFrames(1);
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(Current()->gameObject().name(), "Level 2(Clone)");
}

// Levels whose pictures are painted on first use, each its own: three, one of them twice, one
// hidden.
class LevelPicturesTest : public LevelFlowTest {
 protected:
  static constexpr const char* kPictures[] = {"a", "b", "c"};

  // The base constructor has already written plain levels and restarted. Overwriting two of them
  // here is in time, because no level is read before Init.
  LevelPicturesTest() {
    for (int n : {1, 2}) {
      std::string level = std::to_string(n);
      for (const char* name : kPictures)
        Write("Sprites/" + level + name + ".json", R"({ "shape": "circle", "size": [8, 8], "fill": "#ff0000" })");
      // Four components share three pictures: "a" is used twice, "b" sits on the inactive hint and
      // "c" on a plain object. A picture readied twice or a hidden one left out would thus show.
      Write("Levels/Level " + level + ".json",
            R"({ "name": "Level )" + level + R"(", "components": [ { "type": "HandLevel", "tick": "tick", "hintObj": "hint" } ],
        "children": [ { "name": "tick", "components": [ { "type": "SpriteRenderer", "sprite": "Sprites/)" + level + R"(a" } ] },
                      { "name": "hint", "active": false, "components": [ { "type": "Image", "sprite": "Sprites/)" + level + R"(b" } ] },
                      { "name": "again", "components": [ { "type": "SpriteRenderer", "sprite": "Sprites/)" + level + R"(a" } ] },
                      { "name": "other", "components": [ { "type": "SpriteRenderer", "sprite": "Sprites/)" + level + R"(c" } ] } ] })");
    }
  }

  // Loading a sprite does not paint its texture, so counting has no effect on what is counted.
  long Ready(int level) const {
    long ready = 0;
    for (const char* name : kPictures)
      ready += Resources::Load<Sprite>("Sprites/" + std::to_string(level) + name)->texture->ready();
    return ready;
  }
  // Steps until some are ready, then until all are, at most one more a frame.
  void ExpectReadiedOneAFrame(int level) {
    // One limit of 600 frames covers both loops, so a picture that never becomes ready fails the
    // last check instead of hanging the test.
    int frames = 0;
    while (Ready(level) == 0 && frames++ < 600) engine->StepFrames(1);
    // `before` holds the count from ahead of the step: going from 1 to 2 passes, while from 1 to 3
    // would be two pictures in one frame.
    for (long before = Ready(level); before < 3 && frames++ < 600; before = Ready(level)) {
      engine->StepFrames(1);
      EXPECT_LE(Ready(level) - before, 1) << "one a frame";
    }
    EXPECT_EQ(Ready(level), 3) << "each picture once, the hidden ones' too";
  }
};

TEST_F(LevelPicturesTest, TheFirstLevelsPicturesAreReadiedOneAFrameWhileItIsHidden) {
  levels->Init("");
  // No frame has been stepped since Init, so this looks at the creating frame alone.
  EXPECT_EQ(Ready(1), 0) << "not in the frame that creates it";
  ExpectReadiedOneAFrame(1);
}

TEST_F(LevelPicturesTest, TheNextLevelsPicturesAreReadiedOneAFrameUnderTheWinPopup) {
  levels->Init("");
  Current()->Solve();
  ExpectReadiedOneAFrame(2);
  // No frame ran before Solve, so the engine's time is also the time since the win.
  EXPECT_GE(Time::time(), LevelManager::kPrepareSeconds) << "not before the level is prepared";
  EXPECT_EQ(CountNamed("Level 2(Clone)"), 0) << "nothing of the level is made before its turn";
}

TEST_F(LevelFlowTest, ARightGuessAtTheFirstLevelServesItsCreationAndSaysNothingOfItsOwn) {
  // The "x" is there to provoke a complaint: the guess must stay silent about it and Init must
  // report it.
  const std::string order = R"({"levelIndex": [3, "x"]})";
  LogCapture log;
  levels->GuessFirstLevel(order);
  EXPECT_EQ(log.Count("Level order"), 0) << log.Joined();
  // With the file deleted and unused assets dropped, Init can create Level 3 only from what the
  // guess is still holding.
  std::filesystem::remove(content.path() / "Levels" / "Level 3.json");
  Resources::UnloadUnusedAssets();
  levels->Init(order);
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(Current()->gameObject().name(), "Level 3(Clone)");
  EXPECT_EQ(log.Count("in 'levelIndex' is not a level number"), 1) << "said once, by the real read";
}

TEST_F(LevelFlowTest, AWrongGuessAtTheFirstLevelIsNotUsedNorKept) {
  levels->GuessFirstLevel(R"({"levelIndex": [3]})");  // the cached order; the remote one differs
  engine->StepFrames(2);
  levels->Init(R"({"levelIndex": [2]})");
  EXPECT_EQ(Current()->gameObject().name(), "Level 2(Clone)");
  // Again the file goes and unused assets are dropped, but here the load has to fail: finding the
  // template would mean that the wrong guess was still held.
  std::filesystem::remove(content.path() / "Levels" / "Level 3.json");
  Resources::UnloadUnusedAssets();
  EXPECT_FALSE(Resources::TryLoad<Template>("Levels/Level 3").asset) << "the guess is let go";
}

TEST_F(LevelFlowTest, TheRatePopupIsOfferedOnceAtEachConfiguredLevel) {
  // Rate levels are numbered as the player sees them, from 1, while the stored counters start at
  // 0.
  levels->levelRate = {2};
  levels->Init("");
  Current()->Solve();
  levels->LoadNewLevel();  // the level shown as 2 starts
  EXPECT_EQ(CountNamed("Rate(Clone)"), 1);
  // The level shown as 2 has a display counter of 1, and that counter is what is kept.
  EXPECT_EQ(DataManager::RateIndex(), 1);

  levels->JumpToLevel(0);  // back to the level shown as 1, then on to 2 again
  EXPECT_EQ(screens.Count("StartLevel"), 1);
  // The jump takes the display counter back to 0, so the next win brings it to 1 again, which is
  // no more than the stored RateIndex of 1.
  EXPECT_EQ(DataManager::CurrentLevelDisplay(), 0);
  Current()->Solve();
  levels->LoadNewLevel();
  EXPECT_EQ(CountNamed("Rate(Clone)"), 1) << "not offered again until the count passes RateIndex";
}

TEST_F(LevelFlowTest, APlayerWhoRatedIsNotAskedAgain) {
  levels->levelRate = {2, 3};
  levels->Init("");
  Current()->Solve();
  levels->LoadNewLevel();
  ASSERT_EQ(CountNamed("Rate(Clone)"), 1);
  DataManager::SetIsRated(true);  // RATE NOW
  Current()->Solve();
  levels->LoadNewLevel();  // the level shown as 3, also a rate level
  // Level 3 is a rate level and its counter of 2 is past RateIndex, so the rated flag is all that
  // holds the popup back.
  EXPECT_EQ(CountNamed("Rate(Clone)"), 1);
  EXPECT_EQ(DataManager::RateIndex(), 1) << "kept as the last offer";
}

TEST_F(LevelFlowTest, TheIdleHandIsOfferedOnceAfterTwentySecondsOfPlay) {
  levels->Init("");
  // 19.9 s and then 20.2 s enclose the twenty-second limit.
  engine->StepSeconds(19.9);
  EXPECT_EQ(screens.Count("ShowTutorial"), 0);
  engine->StepSeconds(0.3);
  EXPECT_EQ(screens.Count("ShowTutorial"), 1);
  // Long enough for two more offers if the clock started over within a level.
  engine->StepSeconds(40);
  EXPECT_EQ(screens.Count("ShowTutorial"), 1);

  Current()->Solve();  // on the win popup the clock does not run
  levels->LoadNewLevel();
  // LoadNewLevel has set the flag again, so it is cleared by hand to stop the clock.
  levels->isPlay = false;
  engine->StepSeconds(30);
  EXPECT_EQ(screens.Count("ShowTutorial"), 1);
  EXPECT_EQ(levels->timePlay, 0);
}

TEST_F(LevelFlowTest, TheIdleHandComesAgainOnTheNextLevelAndCountsGameTime) {
  levels->Init("");
  engine->StepSeconds(20.3);
  ASSERT_EQ(screens.Count("ShowTutorial"), 1);
  Current()->Solve();
  levels->LoadNewLevel();
  ASSERT_TRUE(levels->isPlay);
  // Had the clock gone on from the last level, the hand would show well before this.
  engine->StepSeconds(19.9);
  EXPECT_EQ(screens.Count("ShowTutorial"), 1) << "the clock starts again with the new level";
  engine->StepSeconds(0.4);
  EXPECT_EQ(screens.Count("ShowTutorial"), 2) << "each level offers the hand once";

  Current()->Solve();
  levels->LoadNewLevel();
  Time::SetTimeScale(0);  // paused game time: the player is not idling
  // Frames go on for thirty seconds while game time stands still, which is longer than the limit
  // in real time.
  engine->StepSeconds(30);
  EXPECT_EQ(screens.Count("ShowTutorial"), 2);
  Time::SetTimeScale(1);
  engine->StepSeconds(20.3);
  EXPECT_EQ(screens.Count("ShowTutorial"), 3);
}

TEST_F(LevelFlowTest, IndicesPastTheCatalogueComeFromAFixedReplayOrder) {
  // With three levels the catalogue covers indices 0 to 2, so 3 is the first replay and takes
  // entry 0.
  DataManager::SetCurrentLevel(3);
  levels->Init("");
  std::vector<std::string> replay = levels->Table().RandomLevel;
  ASSERT_EQ(replay.size(), 3u);
  EXPECT_EQ(Current()->gameObject().name(), replay[0] + "(Clone)");

  // Index 7 is four past the catalogue's last index plus one: once round the three entries and one
  // further, so entry 1.
  DataManager::SetCurrentLevel(7);
  Restart();
  levels->Init("");
  EXPECT_EQ(levels->Table().RandomLevel, replay) << "the same order on every run";
  EXPECT_EQ(Current()->gameObject().name(), replay[1] + "(Clone)");
}

TEST_F(LevelFlowTest, TheRemoteOrderMovesLevelsToTheFrontAndIsReported) {
  // The order counts levels from 1. Those it names come first, in its sequence, and the remaining
  // Level 2 follows.
  levels->Init(R"({"version":1,"levelIndex":[3,1],"changeNumber":7})");
  EXPECT_EQ(levels->Table().levelPrefabs,
            (std::vector<std::string>{"Level 3", "Level 1", "Level 2"}));
  EXPECT_EQ(DataManager::ReportChangeConfig(), 7);
  EXPECT_EQ(Current()->gameObject().name(), "Level 3(Clone)");
  // The same asset is asked for again: reordering it in place would put Level 3 in front here too.
  EXPECT_EQ(Resources::Load<LevelTable>("LevelTable")->levelPrefabs.front(), "Level 1") << "the asset itself is untouched";
}

TEST_F(LevelFlowTest, AnInvalidOrderLeavesTheCatalogueOrder) {
  LogCapture log;
  levels->Init("{ not json");
  EXPECT_EQ(levels->Table().levelPrefabs.front(), "Level 1");
  EXPECT_EQ(DataManager::ReportChangeConfig(), 0);
  EXPECT_EQ(log.Count("", LogLevel::Error), 1) << log.Joined();
}

// Level 2 of three cannot be created, each way a level can fail: the table names it `name`, and
// `body` (when given) is written as its file.
struct BrokenLevel {
  std::string what, name, body;
};

TEST_F(LevelFlowTest, ALevelThatCannotBeCreatedIsSkippedWithOneLineAndNotCountedAsPassed) {
  // The text stops where the value of `delayWin` belongs, so a case can add a bad literal and the
  // closing brackets.
  const std::string level = R"({ "name": "Level 2", "components": [ { "type": "HandLevel", "delayWin": )";
  // 1e999 is beyond the largest double, about 1.8e308. The last case leads out of the Levels
  // folder to a file that exists, the sound table, so it fails on its content and not for want of
  // a file.
  const std::vector<BrokenLevel> cases{
      {"a missing file", "Level 404", ""},
      {"a NaN literal", "Level 2", level + "NaN } ] }"},
      {"a number out of range", "Level 2", level + "1e999 } ] }"},
      {"no level component", "Level 2", R"({ "name": "Level 2", "children": [ { "name": "art" } ] })"},
      {"a name that is no template", "../Sound Table", ""},
  };
  for (const BrokenLevel& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts the good Level 2 back, which the case before may have overwritten.
    WriteLevel(2);
    if (!c.body.empty()) Write("Levels/" + c.name + ".json", c.body);
    Write("LevelTable.json", R"({ "levelPrefabs": ["Level 1", ")" + c.name + R"(", "Level 3"] })");
    Restart();
    // The data folder is shared by the cases, so the progress of the one before is reset ahead of
    // Init.
    DataManager::SetLevelProgress(0, 0);
    levels->Init("");
    Current()->Solve();
    // Begins after the first win, so the log holds only what loading the next level says.
    LogCapture log;
    levels->LoadNewLevel();
    engine->StepFrames(1);
    ASSERT_NE(Current(), nullptr) << log.Joined();
    EXPECT_EQ(Current()->gameObject().name(), "Level 3(Clone)");
    EXPECT_EQ(CountNamed("Level 2(Clone)"), 0) << "no half level left in the scene";
    EXPECT_TRUE(levels->isPlay);
    EXPECT_EQ(log.Count("init level fail"), 1) << log.Joined();
    EXPECT_EQ(log.Count("Something wrong =)), init level fail: " + c.name + ": ", LogLevel::Error), 1)
        << log.Joined();
    // The win moves the index from 0 to 1, and skipping the broken level moves it on to 2.
    EXPECT_EQ(DataManager::CurrentLevel(), 2) << "the index moves to the level shown";
    EXPECT_EQ(DataManager::CurrentLevelDisplay(), 1) << "only the level won counts";
    Current()->Solve();
    // The next win raises both counters by one, so they stay one apart after the skip.
    EXPECT_EQ(DataManager::CurrentLevel(), 3);
    EXPECT_EQ(DataManager::CurrentLevelDisplay(), 2);
  }
}

TEST_F(LevelFlowTest, AStoredIndexOnABrokenLevelStartsOnTheNextAndNoneToCreateEndsTheGame) {
  std::filesystem::remove(content.path() / "Levels" / "Level 1.json");
  Restart();
  levels->Init("");
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(Current()->gameObject().name(), "Level 2(Clone)");
  // The skip is stored, yet the display counter stays at 0 because nothing has been won.
  EXPECT_EQ(DataManager::CurrentLevel(), 1);
  EXPECT_EQ(DataManager::CurrentLevelDisplay(), 0);
  EXPECT_TRUE(engine->application().quitError().empty());

  // Past the catalogue the replay order comes round to the broken level again: still skipped.
  DataManager::SetLevelProgress(5, 5);
  levels->LoadNewLevel();
  ASSERT_NE(Current(), nullptr);
  EXPECT_NE(Current()->gameObject().name(), "Level 1(Clone)");

  for (int n : {2, 3}) std::filesystem::remove(content.path() / "Levels" / ("Level " + std::to_string(n) + ".json"));
  // Index 0 makes the search start at Level 1, the level the expected message names first.
  DataManager::SetLevelProgress(0, 0);
  Restart();
  LogCapture log;
  levels->Init("");
  EXPECT_EQ(levels->CurrentLevel(), nullptr);
  EXPECT_FALSE(levels->isPlay);
  EXPECT_TRUE(engine->quitRequested());
  // The message gives the first failure in full and the other two as a number.
  EXPECT_EQ(engine->application().quitError(),
            "cannot start: no level of the catalogue can be created: Level 1: no file Levels/Level 1.json (and 2 more)");
  EXPECT_EQ(log.Count("", LogLevel::Error), 0) << "the reason is the program's last line: " << log.Joined();
}

TEST_F(LevelFlowTest, ACatalogueThatDoesNotLoadEndsTheGameWithItsReason) {
  Write("LevelTable.json", R"({ "levelPrefabs": [] })");
  // A new engine is needed here, or the table could be one that was loaded before the rewrite.
  Restart();
  levels->Init("");
  EXPECT_EQ(levels->CurrentLevel(), nullptr);
  EXPECT_EQ(engine->application().quitError(),
            "cannot start: there are no levels to play: LevelTable.json: /levelPrefabs: expected at least one template name");
}

TEST_F(LevelFlowTest, TheCheckMarkPopsInHoldsAndFades) {
  levels->Init("");
  SpriteRenderer& tick = *Current()->tick;
  // A scale other than 1 shows that the pop ends at the mark's own size.
  tick.transform().SetLocalScale(Vector3{2, 2, 1});
  Current()->Solve();
  EXPECT_TRUE(tick.gameObject().activeSelf());
  // The mark is opaque at 0.26 s, at its own size by 0.52 s, still opaque at 2.22 s and gone at
  // 2.54 s, so the whole fade has to fit into the last 0.32 s.
  engine->StepSeconds(0.26);
  EXPECT_FLOAT_EQ(tick.color.a, 1);
  engine->StepSeconds(0.26);
  EXPECT_NEAR(tick.transform().localScale().x, 2, 1e-4);
  engine->StepSeconds(1.7);  // 2.22 s
  EXPECT_FLOAT_EQ(tick.color.a, 1);
  engine->StepSeconds(0.32);  // 2.54 s
  EXPECT_FLOAT_EQ(tick.color.a, 0);
}

TEST_F(LevelFlowTest, TheBaseHintShowsTheHintDrawingOnly) {
  levels->Init("");
  Current()->ShowHint();
  EXPECT_TRUE(Current()->hintObj->activeSelf());
  Current()->Solve();
  // ShowHint had made it active just before, so it is Solve that hides it.
  EXPECT_FALSE(Current()->hintObj->activeSelf()) << "hidden on completion";
  Current()->hintObj = {};
  Current()->ShowHint();  // nothing to show: no effect
}
