#include "core/DataManager.hpp"

#include <gtest/gtest.h>

#include "platform/store/Prefs.hpp"
#include "tests/support/EngineFixture.hpp"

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
  for (auto [key, value] : std::initializer_list<std::pair<const char*, int>>{
           {"CurrentLevel", 4}, {"CurrentLevelDisplayKey", 5}, {"BrainKey", 50}, {"RateIndexKey", 5},
           {"ReportChangeConfigKey", 7}, {"IsDoneTutorial", 1}})
    EXPECT_EQ(Prefs::GetInt(key, -1), value) << key;
  EXPECT_FALSE(DataManager::IsFreeHint());
}

TEST_F(DataManagerTest, TheTutorialFlagIsTrueOnlyForOne) {
  Prefs::SetInt("IsDoneTutorial", 2);
  EXPECT_FALSE(DataManager::IsDoneTutorials());
  DataManager::SetIsDoneTutorials(false);
  EXPECT_EQ(Prefs::GetInt("IsDoneTutorial", -1), 0);
}

TEST_F(DataManagerTest, BrainWritesRaiseTheEventAndShortPaymentsChangeNothing) {
  int raised = 0;
  auto token = DataManager::OnChangeBrain().Subscribe([&] { ++raised; });
  DataManager::SetBrain(30);
  EXPECT_FALSE(DataManager::TryRemoveBrain(31));
  EXPECT_EQ(DataManager::Brain(), 30);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(DataManager::TryRemoveBrain(30));
  EXPECT_EQ(DataManager::Brain(), 0);
  EXPECT_EQ(raised, 2);
  DataManager::OnChangeBrain().Unsubscribe(token);
}
