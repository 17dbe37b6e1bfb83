/*
 * Supplies the engine, the files and the observers for tests of the level flow. The LevelFlowTest
 * constructor writes the content pack and then calls Restart, which builds the engine, installs
 * the recording screens, loads the texts and gives LevelManager its table. No level exists until
 * the test calls Init on the manager. Both folders outlive the engine, so a later Restart finds
 * the stored progress and whatever files the test has changed.
 */
#pragma once
// A headless game scene for level flow: a small content pack of levels that the test solves by
// hand, a texts sheet, a rate popup, and stand-in screens that record what the flow opens.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/GameScreens.hpp"
#include "core/LevelBase.hpp"
#include "core/LevelManager.hpp"
#include "core/LocalizeManager.hpp"
#include "framework/startup/ConnectionProbe.hpp"
#include "platform/content/Resources.hpp"
#include "platform/content/TextAsset.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/services/PlatformServices.hpp"
#include "tests/support/TempDir.hpp"

// A level the test solves by calling Solve.
class HandLevel : public LevelBase {
 public:
  // Counters rather than flags, so a hook that runs twice is told from one that runs once.
  int begun = 0;
  int ended = 0;
  void BeginLevel() override { ++begun; }
  void EndLevel() override { ++ended; }
  void Solve() { CompleteLevel(); }
  // Defined in LevelManagerTest.cpp next to the registration, so a program using this fixture has
  // to link that definition too.
  static void Reflect(TypeBuilder<HandLevel>& t);
};

class RecordingScreens : public GameScreens {
 public:
  std::vector<std::string> calls;
  void Init(const std::function<void()>& callback) override {
    calls.push_back("Init");
    // Calling an empty std::function throws, hence the test.
    if (callback) callback();
  }
  void ShowMainUI() override { calls.push_back("ShowMainUI"); }
  void InitTool() override { calls.push_back("InitTool"); }
  void StartLevel() override { calls.push_back("StartLevel"); }
  void HideMainUI() override { calls.push_back("HideMainUI"); }
  void ListMainUIAhead(const std::string&, std::vector<TextAhead>&) override {}
  void ShowWinPopup(const std::string& textWin) override { calls.push_back("Win:" + textWin); }
  void ShowTutorial() override { calls.push_back("ShowTutorial"); }
  void StartTransition(float duration, std::function<void()> onCenter,
                       std::function<void()> onComplete) override {
    // The duration is written with six decimals, so half a second is recorded as
    // "Transition:0.500000". Both callbacks then run inside the call, centre first, so no frames
    // have to pass.
    calls.push_back("Transition:" + std::to_string(duration));
    if (onCenter) onCenter();
    if (onComplete) onComplete();
  }
  int Count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }
};

class LevelFlowTest : public ::testing::Test {
 protected:
  // Inside this constructor `levels` is the number of levels and hides the member of the same
  // name, which Restart sets.
  explicit LevelFlowTest(int levels = 3) {
    for (int n = 1; n <= levels; ++n) WriteLevel(n);
    std::string names;
    for (int n = 1; n <= levels; ++n) names += (n > 1 ? ", " : "") + Quote("Level " + std::to_string(n));
    Write("LevelTable.json", "{ \"levelPrefabs\": [" + names + "] }");
    // Only level 1 has a row, so the other levels show what happens without one.
    Write("Texts/Levels.json",
          R"json([{ "Level": "1", "English version": "Tap the biggest", "Hint (English version)": "Look again", "Text Win (English)": "Well seen" }])json");
    Write("UI/Rate.json", R"({ "name": "Rate" })");
    Write("Sounds/clap.json", R"({ "kind": "tone", "frequency": 440, "duration": 2 })");
    Write("Sounds/levelComplete.json", R"({ "kind": "tone", "frequency": 660, "duration": 2 })");
    Write("Sound Table.json", R"({ "clap": "Sounds/clap", "levelComplete": "Sounds/levelComplete" })");
    Restart();
  }

  ~LevelFlowTest() override {
    // Members are destroyed in reverse order, `screens` before `engine`, so the screens are taken
    // out first and the engine cannot reach them while it shuts down.
    if (engine) GameScreens::Uninstall(&screens);
  }

  // Nothing is escaped, so this suits plain names only.
  static std::string Quote(const std::string& s) { return "\"" + s + "\""; }

  void WriteLevel(int n) {
    Write("Levels/Level " + std::to_string(n) + ".json",
          R"({ "name": "Level )" + std::to_string(n) + R"(", "components": [ { "type": "HandLevel", "title": "authored", "tick": "tick", "hintObj": "hint" } ],
               "children": [ { "name": "tick", "components": [ { "type": "SpriteRenderer" } ] },
                             { "name": "hint" } ] })");
  }

  void Write(const std::string& path, const std::string& text) const {
    std::filesystem::path file = content.path() / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }

  // A new run on the same data folder.
  void Restart() {
    // On the first call, from the constructor, there is no engine yet and nothing to take out.
    if (engine) GameScreens::Uninstall(&screens);
    engine.reset();
    EngineSettings settings;
    settings.contentRoot = content.path();
    settings.dataDir = data.path();
    engine = MakePlatformEngine(settings);
    GameScreens::Install(&screens);
    // Calls from the earlier run are dropped, so the counts belong to the new run.
    screens.calls.clear();
    LocalizeManager* texts = LocalizeManager::Instance();
    texts->textAsset = Resources::Load<TextAsset>("Texts/Levels");
    texts->Init();
    levels = LevelManager::Instance();
    levels->levelTable = "LevelTable";
    // Refused at once: no test waits on a name lookup.
    Korvan::ConnectionProbe::Instance()->probeUrl = "http://127.0.0.1:1/";
  }

  // Null when there is no level or when it is not a HandLevel.
  HandLevel* Current() const { return dynamic_cast<HandLevel*>(levels->CurrentLevel()); }

  TempDir content;
  TempDir data;
  std::unique_ptr<Engine> engine;
  RecordingScreens screens;
  LevelManager* levels = nullptr;
};
