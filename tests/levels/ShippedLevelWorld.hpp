#pragma once
// The content pack as shipped in a headless level world: a catalogued template created, texted
// and begun the way level flow starts it, and played with scripts through the real input path.

#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/DataManager.hpp"
#include "core/GameManager.hpp"
#include "core/LevelBase.hpp"
#include "core/LevelTable.hpp"
#include "core/LocalizeManager.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/content/Resources.hpp"
#include "platform/content/TextAsset.hpp"
#include "platform/script/ScriptPlayer.hpp"
#include "tests/levels/LevelWorld.hpp"

class ShippedLevelWorld : public LevelWorld {
 protected:
  ShippedLevelWorld() : LevelWorld(RIDDLET_SOURCE_DIR "/content") {}

  // The driver's play area for the mechanics, without its start sequence.
  void AddDriver() {
    GameObject::Create("GameManager")->AddComponent<GameManager>()->SetEnabled(false);
  }

  // The catalogue; with RIDDLET_LEVELS ("Level 7,Level 31", tools/check-levels.sh LEVEL...) only
  // the levels of it named there.
  std::vector<std::string> Catalogue() const {
    auto table = Resources::Load<LevelTable>("LevelTable");
    std::vector<std::string> levels = table ? table->levelPrefabs : std::vector<std::string>{};
    if (!OnlySome()) return levels;
    std::set<std::string> named;
    std::stringstream list(std::getenv("RIDDLET_LEVELS"));
    for (std::string name; std::getline(list, name, ',');) named.insert(name);
    std::erase_if(levels, [&named](const std::string& name) { return !named.count(name); });
    return levels;
  }
  // Some levels only: a check that the whole catalogue has a kind of level does not hold.
  static bool OnlySome() {
    const char* only = std::getenv("RIDDLET_LEVELS");
    return only && *only;
  }

  // Created, texts applied and begun, as level flow does.
  LevelBase* Begin(const std::string& name) {
    LocalizeManager* texts = LocalizeManager::Instance();
    texts->textAsset = Resources::Load<TextAsset>("Texts/Levels");
    texts->Init();
    GameObject* root = Instantiate(Resources::Load<Template>("Levels/" + name));
    auto* level = root ? root->GetComponent<LevelBase>() : nullptr;
    if (!level) return nullptr;
    level->InitLocalized();
    level->BeginLevel();
    return level;
  }

  // A script of tests/solutions/.
  static std::optional<Script> Solution(const std::string& file) {
    ScriptParse parse = LoadScript(std::string(RIDDLET_SOURCE_DIR "/tests/solutions/") + file);
    EXPECT_TRUE(parse.script) << parse.error;
    return parse.script;
  }

  // Plays the script to its end, calling `eachFrame` after every frame.
  void Play(const Script& script, const std::function<void()>& eachFrame = {}) {
    ScriptPlayer player(*engine, script, {});
    while (!player.Finished() && !player.error()) Step(eachFrame);
    EXPECT_FALSE(player.error()) << *player.error();
  }

  // Waits out the win's delay; true when level flow heard of a win.
  bool WonAfter(float delayWin, const std::function<void()>& eachFrame = {}) {
    for (int frame = 0; frame < (delayWin + 0.5f) * 60; ++frame) Step(eachFrame);
    return DataManager::CurrentLevel() == 1;
  }

  // Plays the script of tests/solutions/ to its end; true when the level was won.
  bool Play(const std::string& file, float delayWin, const std::function<void()>& eachFrame = {}) {
    std::optional<Script> script = Solution(file);
    if (!script) return false;
    Play(*script, eachFrame);
    return WonAfter(delayWin, eachFrame);
  }

 private:
  void Step(const std::function<void()>& eachFrame) {
    engine->Step();
    if (eachFrame) eachFrame();
  }
};
