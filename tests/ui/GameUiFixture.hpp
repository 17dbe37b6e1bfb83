/*
 * Writes a small content pack into a temporary directory, starts an engine on it and brings up the
 * game UI and its managers, ready for a test to drive. The constructor's order matters: files come
 * before the engine that reads them, and the engine before the resources and objects made from it.
 * No level is loaded at that point; a test calls PlayLevel first, then presses buttons by their
 * path under `root` and steps the engine. Results are read from `ui`, `levels` and the managers'
 * own counters.
 */
#pragma once
// A headless game scene for the popups: the UI built from a small template (so the authored
// wiring is what the tests press) with the scene's back handling, three levels of a kind that
// records its hint and the hand template.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/DataManager.hpp"
#include "core/GameManager.hpp"
#include "core/LevelBase.hpp"
#include "core/LevelManager.hpp"
#include "core/LocalizeManager.hpp"
#include "framework/ads/Advertisements.hpp"
#include "framework/startup/ConnectionProbe.hpp"
#include "framework/app/SdkAutoInitializer.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/content/Resources.hpp"
#include "platform/content/TextAsset.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/services/PlatformServices.hpp"
#include "platform/ui/Button.hpp"
#include "tests/support/TempDir.hpp"
#include "ui/UIManager.hpp"

// A level that counts how often its hint was shown.
class HintLevel : public LevelBase {
 public:
  // Counts calls to ShowHint, so a test can tell one hint from a repeated one.
  int hintsShown = 0;
  void ShowHint() override {
    ++hintsShown;
    // The base call keeps the ordinary hint behaviour, so the counter observes the level without
    // changing it.
    LevelBase::ShowHint();
  }
  static void Reflect(TypeBuilder<HintLevel>& t);
};

class GameUiTest : public ::testing::Test {
 protected:
  GameUiTest() {
    Write("LevelTable.json", R"({ "levelPrefabs": ["Level 1", "Level 2", "Level 3"] })");
    // For n = 2 this writes "Levels/Level 2.json" with the title "Question 2", the hint text "Hint
    // 2" and an inactive child that hintObj names. The numbers let a test tell from a label which
    // level it shows.
    for (int n = 1; n <= 3; ++n)
      Write(
          "Levels/Level " + std::to_string(n) + ".json",
          R"({ "name": "Level )" + std::to_string(n) +
              R"(", "components": [ { "type": "HintLevel", "levelType": "Find", "title": "Question )" +
              std::to_string(n) + R"(", "tileHint": "Hint )" + std::to_string(n) +
              R"(", "hintObj": "hint" } ], "children": [ { "name": "hint", "active": false } ] })");
    // An empty list is enough for LocalizeManager to start, since the levels carry their own
    // titles and hints.
    Write("Texts/Levels.json", "[]");
    Write("Tutorial/Hand.json", R"({ "name": "Hand" })");
    // The two sprites that HintButton switches between; they differ in shape and colour as well as
    // in name.
    Write("Sprites/ads.json", R"({ "shape": "rect", "size": [8, 8], "fill": "#ff0000" })");
    Write("Sprites/hint.json", R"({ "shape": "circle", "size": [8, 8], "fill": "#ffff00" })");
    Write("UI/Game.json", kGameUi);

    EngineSettings settings;
    settings.contentRoot = content.path();
    engine = MakePlatformEngine(settings);
    // The texts are set up before the UI is instantiated, so they are ready for the components
    // created with it.
    LocalizeManager* texts = LocalizeManager::Instance();
    texts->textAsset = Resources::Load<TextAsset>("Texts/Levels");
    texts->Init();
    // Only NextLevel is wanted of the driver, not its start sequence.
    driver = GameObject::Create("GameManager")->AddComponent<GameManager>();
    // No frame has run yet, so disabling it here comes before any per-frame work of the driver.
    driver->SetEnabled(false);
    // Catches what is logged while the UI template loads. An error there fails the test with the
    // messages themselves, which is easier to trace than a button that later does nothing.
    LogCapture loading;
    root = Instantiate(Resources::Load<Template>("UI/Game"));
    EXPECT_EQ(loading.Count("", LogLevel::Error), 0) << loading.Joined();
    ui = UIManager::Instance();
    ui->Init();
    levels = LevelManager::Instance();
    // Just names the table; the first PlayLevel makes the manager load from it. A test may put
    // another table here before that.
    levels->levelTable = "LevelTable";
    // Refused at once: no test waits on a name lookup.
    Korvan::ConnectionProbe::Instance()->probeUrl = "http://127.0.0.1:1/";
  }

  // With adverts on and no adapter, no rewarded video is ever available: a request is visible in
  // the log and never pays out.
  static void AdvertsOn(bool on) { Korvan::SdkAutoInitializer::Instance()->enableAds = on; }
  // A running total, so compare a value taken before an action with one taken after it.
  static int Interstitials() {
    return Korvan::Ads::Advertisements::Instance()->interstitialRequests;
  }

  // Creates the folders on the way and replaces a file that exists. The stream is a temporary that
  // closes at the end of its statement, so the text is on disk when Write returns. `path` is
  // relative to the content root and includes the extension, which Resources::Load leaves out.
  void Write(const std::string& path, const std::string& text) const {
    std::filesystem::path file = content.path() / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }

  // Plays the level of the given display number (0 = the first one) with the HUD open.
  void PlayLevel(int display) {
    // Both numbers are set before the manager is asked for a level, and to the same value, so play
    // order and display order agree in these tests.
    DataManager::SetCurrentLevel(display);
    DataManager::SetCurrentLevelDisplay(display);
    // The first call has to initialise the manager; later calls find a level in place and just set
    // up the one now selected.
    if (levels->CurrentLevel())
      levels->InitLevel();
    else
      levels->Init("");
    // Comes after the level exists, and the frame that follows lets the UI settle before the test
    // touches it.
    ui->StartLevel();
    engine->Step();
  }

  // The path starts below the root, as in "MainPopup/Settings", without "Game UI". A wrong path
  // throws with its name, so the test fails there and not on a null pointer.
  GameObject& Find(const std::string& path) const {
    Transform* found = root->transform().Find(path);
    if (!found) throw std::runtime_error("no object " + path);
    return found->gameObject();
  }
  // The object must have a Button. The result of Click is passed on so that a test can assert that
  // the press was accepted.
  bool Press(const std::string& path) const { return Find(path).GetComponent<Button>()->Click(); }
  // Null when no level is loaded or the current one is not a HintLevel.
  HintLevel* Level() const { return dynamic_cast<HintLevel*>(levels->CurrentLevel()); }

  // Component fields and onClick targets refer to objects by path, so renaming an object here
  // means changing those references and the paths in the tests. HintPopup and SettingPopup have a
  // BackObj, and their close buttons carry no onClick of their own: BackObj names them in
  // closeBtn. The hint's Backdrop calls UIPopup.Hide directly, which gives the tests a way to hide
  // a popup past its BackObj. The popups start inactive.
  static constexpr const char* kGameUi = R"json({ "name": "Game UI", "children": [
    { "name": "Main", "components": [ { "type": "MainScene" } ] },
    { "name": "UIManager", "components": [ { "type": "UIManager", "popupProperties": [
        { "popup": "MainPopup" }, { "popup": "Tool" }, { "popup": "HintPopup" },
        { "popup": "WinPopup" }, { "popup": "SettingPopup" }, { "popup": "TransitionPopup" } ] } ] },
    { "name": "MainPopup", "active": false,
      "components": [ { "type": "MainPopup", "levelLabel": "MainPopup/Level", "levelTitle": "MainPopup/Title",
                        "hintButton": "MainPopup/Hint" } ],
      "children": [
        { "name": "Level", "components": [ { "type": "Text" } ] },
        { "name": "Title", "components": [ { "type": "Text" } ] },
        { "name": "Brain", "components": [ { "type": "Text", "text": "0" },
                                           { "type": "BrainLabel", "brain": "MainPopup/Brain" } ] },
        { "name": "Settings", "components": [ { "type": "Image" },
            { "type": "Button", "onClick": [ { "target": "UIManager", "call": "UIManager.ShowSetting" } ] } ] },
        { "name": "FreeBrain", "components": [ { "type": "Image" },
            { "type": "Button", "onClick": [ { "target": "MainPopup", "call": "MainPopup.GetFreeBrain" } ] } ] },
        { "name": "Hint", "components": [ { "type": "Image" },
            { "type": "Button", "onClick": [ { "target": "MainPopup", "call": "MainPopup.ShowHint" } ] },
            { "type": "HintButton", "ads": "MainPopup/Hint/Badge", "hint": "MainPopup/Hint/Icon",
              "spriteAds": "Sprites/ads", "spriteHint": "Sprites/hint" } ],
          "children": [ { "name": "Icon", "components": [ { "type": "Image", "sprite": "Sprites/hint" } ] },
                        { "name": "Badge", "components": [ { "type": "Image", "sprite": "Sprites/ads" } ] } ] } ] },
    { "name": "Tool", "active": false, "components": [ { "type": "Tool" } ] },
    { "name": "HintPopup", "active": false,
      "components": [ { "type": "HintPopup", "text": "HintPopup/Text" },
                      { "type": "Korvan::BackObj", "closeBtn": "HintPopup/CloseHint" } ],
      "children": [ { "name": "Text", "components": [ { "type": "Text" } ] },
                    { "name": "CloseHint", "components": [ { "type": "Image" }, { "type": "Button" } ] },
                    { "name": "Backdrop", "components": [ { "type": "Image" },
                        { "type": "Button", "onClick": [ { "target": "HintPopup", "call": "UIPopup.Hide" } ] } ] } ] },
    { "name": "WinPopup", "active": false,
      "components": [ { "type": "WinPopup", "titleWin": "WinPopup/Title", "effect": "WinPopup/Effect",
                        "winAnimation": { "animation": ["burst"], "loop": true } } ],
      "children": [ { "name": "Title", "components": [ { "type": "Text" } ] },
                    { "name": "Effect", "active": false, "components": [ { "type": "SkeletonGraphic" } ] },
                    { "name": "Next", "components": [ { "type": "Image" },
                        { "type": "Button", "onClick": [ { "target": "WinPopup", "call": "WinPopup.BtnNext" } ] } ] },
                    { "name": "FreeBrain", "components": [ { "type": "Image" },
                        { "type": "Button", "onClick": [ { "target": "WinPopup", "call": "WinPopup.GetFreeBrain" } ] } ] } ] },
    { "name": "SettingPopup", "active": false,
      "components": [ { "type": "SettingPopup" },
                      { "type": "Korvan::BackObj", "closeBtn": "SettingPopup/CloseSettings" } ],
      "children": [ { "name": "CloseSettings", "components": [ { "type": "Image" }, { "type": "Button" } ] } ] },
    { "name": "TransitionPopup", "active": false,
      "components": [ { "type": "Image" }, { "type": "TransitionPopup", "image": "TransitionPopup" } ] } ] })json";

  // Declared before the engine: members are destroyed in reverse order, so the engine goes while
  // its content directory still exists.
  TempDir content;
  std::unique_ptr<Engine> engine;
  // These four are plain pointers that the fixture does not delete; do not use them once the
  // engine is gone.
  GameManager* driver = nullptr;
  GameObject* root = nullptr;
  UIManager* ui = nullptr;
  LevelManager* levels = nullptr;
};
