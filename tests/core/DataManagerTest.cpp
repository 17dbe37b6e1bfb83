/*
 * Checks the player's stored progress from two sides: through DataManager and through the Prefs
 * keys beneath it, so the key names are pinned as well as the values. Most tests run inside the
 * engine of the fixture. The quit test builds an engine of its own for each case, since the report
 * it reads is logged while that engine is destroyed, and it makes the disk fail between a first
 * saved win and the quit.
 */
#include "core/DataManager.hpp"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <climits>
#include <functional>

#include "platform/log/Log.hpp"

#include "platform/services/PlatformServices.hpp"
#include "platform/store/Prefs.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/FailingDisk.hpp"
#include "tests/support/TempDir.hpp"

namespace {
class DataManagerTest : public EngineTest {};
}  // namespace

TEST_F(DataManagerTest, EveryPropertyHasItsKeyAndADefaultOfZero) {
  EXPECT_EQ(DataManager::CurrentLevel(), 0);
  EXPECT_TRUE(DataManager::IsFreeHint());
  DataManager::SetCurrentLevel(4);
  DataManager::SetCurrentLevelDisplay(5);
  DataManager::SetBrain(50);
  DataManager::SetRateIndex(5);
  DataManager::SetReportChangeConfig(7);
  DataManager::SetIsDoneTutorials(true);
  DataManager::SetIsRated(true);
  // The fallback -1 is a value no setter wrote, so a misspelt key fails instead of passing for a
  // stored zero.
  for (auto [key, value] : std::initializer_list<std::pair<const char*, int>>{
           {"CurrentLevel", 4}, {"CurrentLevelDisplayKey", 5}, {"BrainKey", 50}, {"RateIndexKey", 5},
           {"ReportChangeConfigKey", 7}, {"IsDoneTutorial", 1}, {"IsRated", 1}})
    EXPECT_EQ(Prefs::GetInt(key, -1), value) << key;
  // Nothing sets this directly: the answer has changed because of the values written above.
  EXPECT_FALSE(DataManager::IsFreeHint());
}

TEST_F(DataManagerTest, TheFlagsAreTrueOnlyForOne) {
  struct Flag {
    const char* key;
    bool (*get)();
    void (*set)(bool);
  };
  for (const Flag& flag : {Flag{"IsDoneTutorial", DataManager::IsDoneTutorials, DataManager::SetIsDoneTutorials},
                           Flag{"IsRated", DataManager::IsRated, DataManager::SetIsRated}}) {
    SCOPED_TRACE(flag.key);
    EXPECT_FALSE(flag.get());
    // Goes through Prefs because the setter takes a bool and could not store a 2.
    Prefs::SetInt(flag.key, 2);
    EXPECT_FALSE(flag.get());
    Prefs::SetInt(flag.key, 1);
    EXPECT_TRUE(flag.get());
    flag.set(false);
    EXPECT_EQ(Prefs::GetInt(flag.key, -1), 0);
  }
}

TEST_F(DataManagerTest, BrainWritesRaiseTheEventAndShortPaymentsChangeNothing) {
  int raised = 0;
  auto token = DataManager::OnChangeBrain().Subscribe([&] { ++raised; });
  DataManager::SetBrain(30);
  // One more than the balance is refused without raising the event, while the exact balance
  // further down is accepted and leaves zero.
  EXPECT_FALSE(DataManager::TryRemoveBrain(31));
  EXPECT_EQ(DataManager::Brain(), 30);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(DataManager::TryRemoveBrain(30));
  EXPECT_EQ(DataManager::Brain(), 0);
  EXPECT_EQ(raised, 2);
  // The handler refers to the local `raised`, so it must leave the event before the test returns.
  DataManager::OnChangeBrain().Unsubscribe(token);
}

TEST_F(DataManagerTest, AStoredCounterOutOfRangeIsClampedOnReadWithOneWarningAndNeverOverflows) {
  struct Case {
    const char* key;
    int (*read)();
    int stored, expected;
  };
  for (const Case& c : {Case{"CurrentLevel", &DataManager::CurrentLevel, -3, 0},
                        Case{"CurrentLevel", &DataManager::CurrentLevel, INT_MAX, DataManager::kMaxCounter},
                        Case{"CurrentLevelDisplayKey", &DataManager::CurrentLevelDisplay, INT_MIN, 0},
                        Case{"BrainKey", &DataManager::Brain, -50, 0},
                        Case{"RateIndexKey", &DataManager::RateIndex, INT_MAX, DataManager::kMaxCounter}}) {
    // Writing straight to Prefs puts the bad value in the store and leaves the clamping to the
    // read.
    Prefs::SetInt(c.key, c.stored);
    LogCapture log;
    EXPECT_EQ(c.read(), c.expected) << c.key << " " << c.stored;
    // The first read has already stored the corrected value, so this one finds nothing to warn
    // about; the count of one below covers both reads.
    EXPECT_EQ(c.read(), c.expected);
    EXPECT_EQ(log.Count(std::string("the stored '") + c.key + "' (" + std::to_string(c.stored) + ") is out of range",
                        LogLevel::Warning),
              1)
        << log.Joined();
    EXPECT_EQ(Prefs::GetInt(c.key), c.expected) << "stored back in range";
  }
  // A win at the top keeps both counters at the top instead of wrapping round to negative.
  DataManager::SetLevelProgress(DataManager::CurrentLevel() + 1, DataManager::kMaxCounter + 1);
  // Both arguments were kMaxCounter + 1, because the second case above left CurrentLevel at the
  // top.
  EXPECT_EQ(DataManager::CurrentLevel(), DataManager::kMaxCounter);
  EXPECT_EQ(DataManager::CurrentLevelDisplay(), DataManager::kMaxCounter);
}

TEST(DataManagerQuitTest, AtQuitOneLineNamesTheProgressTheDiskDidNotTake) {
  struct Case {
    const char* name;
    int failure;
    std::function<void()> play;
    const char* line;  // the error at quit; none when everything was written
  };
  // Ten wins in a row are expected as the range 4–13 in one line, not as ten lines.
  auto winFourToThirteen = [] {
    for (int level = 4; level <= 13; ++level) DataManager::SetLevelProgress(level, level);
  };
  FailingDisk disk;
  for (const Case& c : {
           Case{"ten wins, full disk", SQLITE_FULL, winFourToThirteen,
                "DataManager: progress of levels 4–13 not saved: disk full"},
           Case{"a win and settings, failing disk", SQLITE_IOERR_WRITE,
                [] {
                  DataManager::SetLevelProgress(4, 4);
                  DataManager::SetBrain(60);
                  Prefs::SetInt("sound", 0);
                },
                "DataManager: progress of level 4 and keys 'BrainKey', 'sound' not saved: disk I/O error"},
           Case{"a setting only", SQLITE_FULL, [] { Prefs::SetInt("sound", 0); },
                "DataManager: key 'sound' not saved: disk full"},
           Case{"space back before quit", SQLITE_FULL,
                [&] {
                  // The wins are made while the disk fails and it recovers before the quit, so the
                  // last write at quit can still save them and no error is due.
                  winFourToThirteen();
                  disk.Recover();
                },
                nullptr},
       }) {
    SCOPED_TRACE(c.name);
    TempDir data;
    EngineSettings settings;
    settings.dataDir = data.path();
    auto engine = MakePlatformEngine(settings);
    // This win is saved while the disk still works, which is why the expected lines begin at level
    // 4 and leave out 3.
    DataManager::SetLevelProgress(3, 3);
    disk.Fail(c.failure);
    c.play();
    // Capturing starts after the play, so errors logged during it are not counted and the one line
    // must come from the quit.
    LogCapture log;
    // Destroying the engine is the quit: the final save and its report happen inside this call.
    engine.reset();
    // The same disk serves all the cases, so it has to work again before the next one opens its
    // store.
    disk.Recover();
    EXPECT_EQ(log.Count("", LogLevel::Error), c.line ? 1 : 0) << log.Joined();
    if (c.line) EXPECT_TRUE(log.Has(c.line)) << log.Joined();
  }
}
