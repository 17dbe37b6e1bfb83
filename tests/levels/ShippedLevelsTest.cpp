#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "core/DataManager.hpp"
#include "core/LevelTable.hpp"
#include "core/LocalizeManager.hpp"
#include "levels/LevelSelection.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/content/Resources.hpp"
#include "platform/content/TextAsset.hpp"
#include "platform/log/Log.hpp"
#include "platform/script/ScriptPlayer.hpp"
#include "tests/levels/SelectionFixture.hpp"

// The content pack as shipped: every catalogued template, and the selection levels played with
// their solution scripts the way level flow starts them.
class ShippedLevelsTest : public SelectionWorld {
 protected:
  ShippedLevelsTest() : SelectionWorld(RIDDLET_SOURCE_DIR "/content") {}

  std::vector<std::string> Catalogue() const {
    auto table = Resources::Load<LevelTable>("LevelTable");
    return table ? table->levelPrefabs : std::vector<std::string>{};
  }

  // Created, texts applied and begun, as level flow does; null when the level is not a selection.
  LevelSelection* Begin(const std::string& name) {
    LocalizeManager* texts = LocalizeManager::Instance();
    texts->textAsset = Resources::Load<TextAsset>("Texts/Levels");
    texts->Init();
    GameObject* root = Instantiate(Resources::Load<Template>("Levels/" + name));
    auto* level = root ? root->GetComponent<LevelSelection>() : nullptr;
    if (!level) return nullptr;
    level->InitLocalized();
    level->BeginLevel();
    return level;
  }

  // Plays the script to its end and waits out the win's delay; true when the level was won.
  bool Play(const std::string& file, float delayWin) {
    ScriptParse parse = LoadScript(std::string(RIDDLET_SOURCE_DIR "/tests/solutions/") + file);
    EXPECT_TRUE(parse.script) << parse.error;
    if (!parse.script) return false;
    ScriptPlayer player(*engine, *parse.script, {});
    while (!player.Finished() && !player.error()) engine->Step();
    EXPECT_FALSE(player.error()) << *player.error();
    engine->StepSeconds(delayWin + 0.5);
    return DataManager::CurrentLevel() == 1;
  }
};

TEST_F(ShippedLevelsTest, EveryCataloguedLevelLoadsWithoutErrorsAndHasItsTexts) {
  std::vector<std::string> names = Catalogue();
  ASSERT_FALSE(names.empty());
  LocalizeManager* texts = LocalizeManager::Instance();
  texts->textAsset = Resources::Load<TextAsset>("Texts/Levels");
  texts->Init();
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    LogCapture log;
    GameObject* root = Instantiate(Resources::Load<Template>("Levels/" + name));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.Count("", LogLevel::Error) + log.Count("", LogLevel::Warning), 0) << log.Joined();
    std::optional<LocalizeManager::LevelData> row;
    texts->GetDataLevel(root->name(), row);
    ASSERT_TRUE(row) << "no row in the texts sheet";
    EXPECT_FALSE(row->title.empty() || row->hint.empty() || row->textWin.empty());
    Destroy(root);
    engine->Step();
  }
}

TEST_F(ShippedLevelsTest, SolutionsWinAndWrongAttemptsDoNot) {
  int played = 0;
  for (const std::string& name : Catalogue()) {
    for (bool solution : {true, false}) {
      SCOPED_TRACE(name + (solution ? " solution" : " wrong attempt"));
      Restart();
      LevelSelection* level = Begin(name);
      if (!level) break;  // other mechanics are played by their own tests
      EXPECT_EQ(Play(name + (solution ? ".script" : ".wrong.script"), level->delayWin), solution);
      played += solution;
    }
  }
  EXPECT_GE(played, 6);
}
