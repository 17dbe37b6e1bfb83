#include <string>
#include <vector>

#include "platform/log/Log.hpp"
#include "tests/levels/ShippedLevelWorld.hpp"

// Every catalogued template, begun and run the way level flow starts it, and played with its
// solution script and its wrong attempt.
class ShippedLevelsTest : public ShippedLevelWorld {};

TEST_F(ShippedLevelsTest, EveryCataloguedLevelBeginsAndRunsWithoutErrorsAndHasItsTexts) {
  std::vector<std::string> names = Catalogue();
  ASSERT_FALSE(names.empty());
  AddDriver();
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    LogCapture log;
    LevelBase* level = Begin(name);
    ASSERT_NE(level, nullptr);
    engine->StepSeconds(1);  // the scenery starts and runs
    EXPECT_EQ(log.Count("", LogLevel::Error) + log.Count("", LogLevel::Warning), 0) << log.Joined();
    std::optional<LocalizeManager::LevelData> row;
    LocalizeManager::Instance()->GetDataLevel(level->gameObject().name(), row);
    ASSERT_TRUE(row) << "no row in the texts sheet";
    EXPECT_FALSE(row->title.empty() || row->hint.empty() || row->textWin.empty());
    Destroy(&level->gameObject());
    engine->Step();
  }
}

TEST_F(ShippedLevelsTest, SolutionsWinAndWrongAttemptsDoNot) {
  int played = 0;
  for (const std::string& name : Catalogue()) {
    for (bool solution : {true, false}) {
      SCOPED_TRACE(name + (solution ? " solution" : " wrong attempt"));
      Restart();
      AddDriver();
      LevelBase* level = Begin(name);
      ASSERT_NE(level, nullptr);
      EXPECT_EQ(Play(name + (solution ? ".script" : ".wrong.script"), level->delayWin), solution);
      played += solution;
    }
  }
  EXPECT_EQ(played, static_cast<int>(Catalogue().size()));
}
