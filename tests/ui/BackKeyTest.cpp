// The game scene's back key over the shipped kinds of popup, and the developer's level-select
// panel.

#include <gmock/gmock.h>

#include "framework/app/BaseScene.hpp"
#include "platform/ui/Text.hpp"
#include "tests/ui/GameUiFixture.hpp"
#include "ui/CheatPopup.hpp"
#include "ui/RatePopup.hpp"

namespace {

class BackKeyTest : public GameUiTest {
 protected:
  // Queues the press and the release together and runs one frame, so a key is never left held for
  // the next call.
  void Key(KeyCode key) {
    engine->input().QueueKey(key, true);
    engine->input().QueueKey(key, false);
    engine->Step();
  }
  // Asks the UIManager, so it sees the popups that manager shows. The rate popup and the cheat
  // panel are checked through their objects instead.
  bool Shows(const std::string& popup) const {
    auto shown = ui->ShownPopups();
    return std::find(shown.begin(), shown.end(), popup) != shown.end();
  }
};

class CheatPopupTest : public BackKeyTest {
 protected:
  // A catalogue of `count` templates named "Level 1", "Level 2", ... (those past the fixture's
  // three are copies of its first, so that a jump lands on the level asked for).
  void Catalogue(int count) {
    // Builds the inside of a JSON array: a count of 3 gives "Level 1", "Level 2", "Level 3", each
    // in quotes, with no comma before the first.
    std::string names;
    for (int n = 1; n <= count; ++n) names += (n > 1 ? ", " : "") + std::string("\"Level ") + std::to_string(n) + "\"";
    std::filesystem::path levelsDir = content.path() / "Levels";
    // Does nothing for a count up to 3. copy_file throws when the target exists, so a test can ask
    // for a catalogue above 3 just once.
    for (int n = 4; n <= count; ++n)
      std::filesystem::copy_file(levelsDir / "Level 1.json", levelsDir / ("Level " + std::to_string(n) + ".json"));
    const std::string table = "Catalogue " + std::to_string(count);  // the fixture's is loaded already
    Write(table + ".json", R"({ "levelPrefabs": [ )" + names + " ] }");
    // The smallest panel the tests need: a close button tied to BackObj, and a list whose inactive
    // Item child is the template for its rows. Its levelTable is the table written just above.
    Write("UI/CheatPopup.json", R"({ "name": "CheatPopup", "layer": 5,
      "components": [ { "type": "Canvas" }, { "type": "RectTransform" },
                      { "type": "Korvan::BaseDialog", "isAnim": false },
                      { "type": "Korvan::BackObj", "closeBtn": "Close" },
                      { "type": "CheatPopup", "Scroll": "List", "levelTable": ")" + table + R"(" } ],
      "children": [
        { "name": "Close", "layer": 5, "components": [ { "type": "RectTransform" }, { "type": "Image" }, { "type": "Button" } ] },
        { "name": "List", "layer": 5,
          "components": [ { "type": "RectTransform", "sizeDelta": [800, 1200] },
                          { "type": "ScrollList", "itemTemplate": "List/Item" } ],
          "children": [ { "name": "Item", "layer": 5, "active": false,
              "components": [ { "type": "RectTransform", "sizeDelta": [800, 150] }, { "type": "Image" }, { "type": "Button" } ],
              "children": [ { "name": "Label", "layer": 5, "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] } ] } ] })");
    // The level manager gets the same table as the panel, so an index in the list means the same
    // level to both. Call Catalogue before PlayLevel, which loads the first level from this table.
    levels->levelTable = table;
  }
  CheatPopup* Panel() const { return FindObjectOfType<CheatPopup>(); }
  // Built after the base fixture, so messages from loading the game UI are not in it.
  LogCapture log;
  static std::string Label(GameObject& item) { return item.GetComponentInChildren<Text>()->text; }
};

}  // namespace

TEST_F(BackKeyTest, TheBackKeyClosesTheSettingsAndTheHintAsTheirCloseButtonsDo) {
  PlayLevel(0);
  // Taken after PlayLevel, so the check below counts what closing the settings adds, whatever was
  // requested before.
  int before = Interstitials();
  ASSERT_TRUE(Press("MainPopup/Settings"));
  Key(KeyCode::Escape);
  EXPECT_FALSE(Shows("SettingPopup"));
  EXPECT_EQ(Interstitials(), before + 1) << "closed the game's way, with its interstitial request";

  ASSERT_TRUE(Press("MainPopup/Hint"));
  ASSERT_TRUE(Shows("HintPopup"));
  Key(KeyCode::Escape);
  EXPECT_FALSE(Shows("HintPopup"));
  EXPECT_TRUE(Shows("MainPopup")) << "the HUD is no closable popup";

  ASSERT_TRUE(Press("MainPopup/Hint"));
  ASSERT_TRUE(Press("HintPopup/Backdrop"));  // hidden without its BackObj
  // A popup hidden by another route must also leave the back list, or an entry for a hidden popup
  // would remain there.
  EXPECT_TRUE(Korvan::BaseScene::backObjs().empty());
}

TEST_F(BackKeyTest, TheBackKeyIsIgnoredWhileATransitionCoversTheScreen) {
  PlayLevel(0);
  ASSERT_TRUE(Press("MainPopup/Settings"));
  // The frame after this call lets the transition begin before the key arrives.
  ui->StartTransition(0.25f, {}, {});
  engine->Step();
  Key(KeyCode::Escape);
  EXPECT_TRUE(Shows("SettingPopup"));
  // 0.6 s is more than twice the 0.25 s given above. The second Escape then shows that the key was
  // refused for the transition and not for good.
  engine->StepSeconds(0.6);
  Key(KeyCode::Escape);
  EXPECT_FALSE(Shows("SettingPopup"));
}

TEST_F(BackKeyTest, TheBackKeyClosesTheRatePopup) {
  Write("UI/Rate.json", R"({ "name": "Rate", "components": [ { "type": "RatePopup" },
      { "type": "Korvan::BackObj", "closeBtn": "Close" } ],
    "children": [ { "name": "Close", "components": [ { "type": "Image" }, { "type": "Button" } ] } ] })");
  PlayLevel(0);
  // This popup is instantiated directly and is not among the UIManager's popups, so the test
  // watches the object itself: the Ref turns false once it is destroyed.
  Ref<GameObject> rate(Instantiate(Resources::Load<Template>("UI/Rate")));
  engine->Step();
  Key(KeyCode::Escape);
  engine->Step();
  EXPECT_FALSE(rate);
}

TEST_F(CheatPopupTest, OnlyADeveloperRunOpensThePanelOnF1AndBackClosesIt) {
  Catalogue(3);
  PlayLevel(0);
  // The same key is sent before and after the developer flag is set, so the flag alone makes the
  // difference, and it takes effect in a running scene.
  Key(KeyCode::F1);
  EXPECT_EQ(Panel(), nullptr);
  engine->application().developer = true;
  Key(KeyCode::F1);
  ASSERT_NE(Panel(), nullptr);
  Key(KeyCode::Escape);
  engine->Step();
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_EQ(log.Count("", LogLevel::Error), 0) << log.Joined();
}

TEST_F(CheatPopupTest, EveryTemplateIsAnEntryAndATapJumpsToItsLevel) {
  // Far more entries than fit: rows 150 high in a list 1200 high leave room for about eight, so
  // scrolling has to reuse row objects.
  Catalogue(300);
  PlayLevel(0);
  engine->application().developer = true;
  Key(KeyCode::F1);
  engine->Step();  // the list fills when the panel starts
  CheatPopup* panel = Panel();
  ASSERT_NE(panel, nullptr);
  ScrollList& list = *panel->Scroll;
  EXPECT_EQ(list.itemCount(), 300);
  GameObject* first = list.ItemAt(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Label(*first), "Level 1<size=30>( level in doc: 1)");
  EXPECT_EQ(first->name(), "Level 1");

  // A recycled item jumps to the level it shows now, not to the one it showed first.
  Ref<GameObject> reused(first);
  list.ScrollTo(250);
  engine->Step();
  ASSERT_TRUE(reused);
  int shows = -1;
  // Finds which entry the first row object stands for now. If none matches, `shows` stays -1 and
  // the assertion below fails.
  for (int i : list.visibleIndices())
    if (list.ItemAt(i) == reused.get()) shows = i;
  ASSERT_GE(shows, 250) << "the first item object shows a later entry now";
  // Indices count from 0 and names from 1, so index 250 is "Level 251".
  EXPECT_EQ(reused->name(), "Level " + std::to_string(shows + 1));
  Button& button = *reused->GetComponent<Button>();
  EXPECT_EQ(button.onClick.ListenerCount(), 1u) << "the jump of the entry it showed first is gone";
  ASSERT_TRUE(button.Click());
  // `shows` is compared with both numbers because the jump has to set the level and its display
  // number alike.
  EXPECT_EQ(DataManager::CurrentLevel(), shows);
  EXPECT_EQ(DataManager::CurrentLevelDisplay(), shows);
  // No frame has run since the click, so the panel is checked for being inactive, not for being
  // gone.
  EXPECT_FALSE(panel->gameObject().activeSelf()) << "the panel closes";
  EXPECT_TRUE(Korvan::BaseScene::backObjs().empty());
}
