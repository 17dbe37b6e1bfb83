/*
 * Plays levels through the fixture's whole game UI and presses HUD buttons by their path, then
 * checks the texts, images, popups and counts that result. Most of the hint tests turn on whether
 * an advert is needed: the first level's hint is free, a later one is unlocked by one advert and
 * locked again by the next level. The tutorial hand is followed through its listeners, which must
 * be gone once the hand goes. Tests needing a level call PlayLevel first, since the HUD refuses to
 * open without one.
 */
#include <gtest/gtest.h>

#include "platform/script/StateDump.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "tests/ui/GameUiFixture.hpp"
#include "ui/BrainLabel.hpp"
#include "ui/HintButton.hpp"
#include "ui/HintPopup.hpp"
#include "ui/MainPopup.hpp"
#include "ui/SettingPopup.hpp"

namespace {

class HudTest : public GameUiTest {
 protected:
  MainPopup* hud() const { return Find("MainPopup").GetComponent<MainPopup>(); }
  const Image& Badge() const { return *Find("MainPopup/Hint/Badge").GetComponent<Image>(); }
  const Image& Icon() const { return *Find("MainPopup/Hint/Icon").GetComponent<Image>(); }
  // Inside this class the name Text means this method, so the component type has to be written
  // ::Text here and in the tests below.
  std::string Text(const std::string& path) const {
    return Find(path).GetComponent<::Text>()->text;
  }
  bool HintShown() const { return Find("HintPopup").activeSelf(); }
};

}  // namespace

TEST_F(HudTest, TheFirstLevelLooksFreeAndLaterLevelsAskForAnAdvert) {
  // The checks compare shared pointers and not pictures, so they need Load to hand out the same
  // Sprite objects that the HUD uses.
  auto ads = Resources::Load<Sprite>("Sprites/ads"), hint = Resources::Load<Sprite>("Sprites/hint");
  struct Case {
    int display;
    const char* line;
    bool badge;
    std::shared_ptr<const Sprite> icon, badgeSprite;
  };
  for (const Case& c :
       {Case{0, "LEVEL 1", false, hint, ads}, Case{1, "LEVEL 2", true, ads, hint}}) {
    // The display number counts from 0 while the texts count from 1: display 1 gives "LEVEL 2" and
    // "Question 2".
    PlayLevel(c.display);
    EXPECT_TRUE(Find("MainPopup").activeSelf());
    EXPECT_EQ(Text("MainPopup/Level"), c.line);
    EXPECT_EQ(Text("MainPopup/Title"), "Question " + std::to_string(c.display + 1));
    EXPECT_EQ(Badge().gameObject().activeSelf(), c.badge) << c.line;
    EXPECT_EQ(Icon().sprite, c.icon) << c.line;
    EXPECT_EQ(Badge().sprite, c.badgeSprite) << c.line;
    EXPECT_TRUE(Find("Tool").activeSelf());
  }
}

TEST_F(HudTest, TheFirstLevelsHintIsFreeWithoutAnAdvert) {
  // In this mode a request for a rewarded video ends in a "No rewarded video" message. The absence
  // of that message is therefore the proof that the free hint asked for no advert.
  AdvertsOn(true);
  PlayLevel(0);
  LogCapture log;
  ASSERT_TRUE(Press("MainPopup/Hint"));
  EXPECT_FALSE(log.Has("No rewarded video")) << log.Joined();
  EXPECT_TRUE(HintShown());
  EXPECT_EQ(Text("HintPopup/Text"), "Hint 1");
  EXPECT_EQ(Level()->hintsShown, 1);
  EXPECT_TRUE(Level()->hintObj->activeSelf());
}

TEST_F(HudTest, ALaterHintOpensAfterOneAdvertAndStaysOpenForTheLevel) {
  PlayLevel(1);
  {
    // No advert to show: nothing opens and the badge stays.
    AdvertsOn(true);
    LogCapture log;
    Press("MainPopup/Hint");
    EXPECT_EQ(log.Count("No rewarded video available for 'ShowHint'"), 1) << log.Joined();
    EXPECT_FALSE(HintShown());
    EXPECT_FALSE(hud()->isBuyHint);
    EXPECT_EQ(Level()->hintsShown, 0);
    EXPECT_TRUE(Badge().gameObject().activeSelf());
  }
  AdvertsOn(false);  // the advert is watched at once
  Press("MainPopup/Hint");
  EXPECT_TRUE(HintShown());
  EXPECT_EQ(Text("HintPopup/Text"), "Hint 2");
  EXPECT_EQ(Level()->hintsShown, 1);
  EXPECT_FALSE(Badge().gameObject().activeSelf());

  // Adverts are made unavailable again on purpose: if the second press still asked for one, it
  // would log the failure and open nothing. The press counts as another hint shown, hence 2.
  AdvertsOn(true);
  LogCapture again;
  Press("MainPopup/Hint");
  EXPECT_FALSE(again.Has("No rewarded video")) << "no second advert in the same level";
  EXPECT_TRUE(HintShown());
  EXPECT_EQ(Level()->hintsShown, 2);

  // Starting another level must clear isBuyHint as well as bring the badge back, or the one advert
  // would unlock this level too.
  PlayLevel(2);
  EXPECT_FALSE(hud()->isBuyHint);
  EXPECT_TRUE(Badge().gameObject().activeSelf()) << "locked again on the next level";
}

TEST_F(HudTest, TheHintsCloseControlsCallTheBaseHide) {
  PlayLevel(0);
  for (const char* close : {"HintPopup/CloseHint", "HintPopup/Backdrop"}) {
    Press("MainPopup/Hint");
    ASSERT_TRUE(HintShown());
    ASSERT_TRUE(Press(close));
    EXPECT_FALSE(HintShown()) << close;
  }
}

TEST_F(HudTest, FreeBrainPaysFiftyPerWatchedAdvertFromTheHudAndTheWinPopup) {
  PlayLevel(1);
  // The win popup is opened over the running level so that both FreeBrain buttons can be pressed.
  // Each pays 50, so the stored count is 100 before any step; the 0.6 s is for the label to finish
  // rolling.
  ui->ShowWinPopup("Well seen");
  Press("MainPopup/FreeBrain");
  Press("WinPopup/FreeBrain");
  EXPECT_EQ(DataManager::Brain(), 100);
  engine->StepSeconds(0.6);
  EXPECT_EQ(Text("MainPopup/Brain"), "100");

  AdvertsOn(true);
  LogCapture log;
  Press("MainPopup/FreeBrain");
  EXPECT_EQ(log.Count("No rewarded video available for 'GetFreeBrain'"), 1);
  EXPECT_EQ(DataManager::Brain(), 100);
}

TEST_F(HudTest, ABrainChangeRefreshesTheHintBadge) {
  PlayLevel(1);
  // Level 2 begins with the badge on. Adding a single brain must make the HUD read this flag again
  // and take the badge off, without a press on the hint button.
  hud()->isBuyHint = true;  // as if the hint had been opened
  BrainLabel::Add(1);
  EXPECT_FALSE(Badge().gameObject().activeSelf());
}

TEST_F(HudTest, TheHandGoesOnTheFirstHintPressAndOnlyOnce) {
  PlayLevel(0);
  LogCapture log;
  ui->ShowTutorial();
  EXPECT_EQ(log.Count("show tutorial", LogLevel::Info), 1);
  Transform* hand = Find("MainPopup/Hint").transform().Find("Hand(Clone)");
  ASSERT_NE(hand, nullptr);
  // The Ref turns false once its object is destroyed, so it can still be asked after the press.
  // The raw hand pointer must not be used from then on.
  Ref<GameObject> shown(&hand->gameObject());
  EXPECT_EQ(LevelManager::OnCompleteLevel().Count(), 1u);
  Button* hint = Find("MainPopup/Hint").GetComponent<Button>();
  ASSERT_NE(hint, nullptr);
  // Taken while the hand is up, so it includes the hand's own listener; the press must bring it
  // down by exactly one and leave the others in place.
  size_t listening = hint->onClick.ListenerCount();

  Press("MainPopup/Hint");
  EXPECT_FALSE(shown);
  EXPECT_EQ(hint->onClick.ListenerCount(), listening - 1) << "the hand's own listener is gone";
  EXPECT_EQ(LevelManager::OnCompleteLevel().Count(), 0u) << "unhooked from the level's end too";
  engine->Step();
  Press("MainPopup/Hint");  // nothing left to remove
  EXPECT_EQ(Level()->hintsShown, 2);
  EXPECT_EQ(log.Count("", LogLevel::Error), 0) << log.Joined();
}

TEST_F(HudTest, TheHandGoesWhenTheLevelIsCompleted) {
  PlayLevel(0);
  ui->ShowTutorial();
  Ref<GameObject> shown(&Find("MainPopup/Hint").transform().Find("Hand(Clone)")->gameObject());
  // Completing the level is the second way for the hand to go, with no hint press at all. Its
  // handler must be unhooked here too, or it would fire for a destroyed hand at the next win.
  levels->CompleteLevel("Well seen");
  EXPECT_FALSE(shown);
  EXPECT_EQ(LevelManager::OnCompleteLevel().Count(), 0u);
}

// A jump to another level (the developer panel, a reload) must not leave the hand behind: the
// next idle spell would show a second one beside it.
TEST_F(HudTest, TheHandGoesWhenAnotherLevelBegins) {
  PlayLevel(0);
  // Read before the hand appears, because the HUD may have handlers of its own on this event. The
  // hand has to leave the count as it found it, which need not be 0.
  size_t created = LevelManager::OnLevelCreated().Count();
  ui->ShowTutorial();
  Ref<GameObject> shown(&Find("MainPopup/Hint").transform().Find("Hand(Clone)")->gameObject());
  PlayLevel(1);
  EXPECT_FALSE(shown);
  EXPECT_EQ(LevelManager::OnCompleteLevel().Count(), 0u);
  EXPECT_EQ(LevelManager::OnLevelCreated().Count(), created);
}

TEST_F(HudTest, SettingsOpenAndCloseWithAnInterstitialRequest) {
  PlayLevel(0);
  // The request count is compared with its earlier value, so requests made while the level started
  // do not matter. Opening and closing together must add one.
  int before = Interstitials();
  ASSERT_TRUE(Press("MainPopup/Settings"));
  EXPECT_TRUE(Find("SettingPopup").activeSelf());
  ASSERT_TRUE(Press("SettingPopup/CloseSettings"));
  EXPECT_FALSE(Find("SettingPopup").activeSelf());
  EXPECT_EQ(Interstitials(), before + 1);
}

TEST_F(HudTest, WithoutALevelTheHudWarnsOnceAndShowsNothing) {
  LogCapture log;
  ui->ShowMainUI();
  EXPECT_EQ(log.Count("no current level", LogLevel::Warning), 1) << log.Joined();
  EXPECT_FALSE(Find("MainPopup").activeSelf());
}

TEST_F(HudTest, TheStateDumpListsTheShownPopupsInOpeningOrder) {
  // A lambda, because a capture is a snapshot and has to be taken afresh after each change.
  auto popups = [&] { return StateDump::Capture(*engine)["popups"]; };
  EXPECT_EQ(popups(), nlohmann::json::array());
  PlayLevel(0);
  Press("MainPopup/Hint");
  // The extra parentheses keep the commas inside the braces from being taken as separators between
  // the macro's arguments.
  EXPECT_EQ(popups(), (nlohmann::json{"MainPopup", "Tool", "HintPopup"}));
  Press("HintPopup/CloseHint");
  EXPECT_EQ(popups(), (nlohmann::json{"MainPopup", "Tool"}));
  ui->ShowWinPopup("Well seen");
  // Hiding the main UI takes both MainPopup and Tool off the list, leaving WinPopup, which was
  // opened after them.
  ui->HideMainUI();
  EXPECT_EQ(popups(), (nlohmann::json{"WinPopup"})) << "the tool icon goes with the HUD";
}

TEST_F(HudTest, UnderTheWinPopupTheNextLevelsNumberAndTitleAreReadied) {
  PlayLevel(0);
  Find("MainPopup").AddComponent<Canvas>();  // the test's HUD has none of its own
  std::string error;
  std::shared_ptr<const Font> font = Font::Open(Font::kDefaultFile, error);  // nothing kept yet
  // Both labels share one freshly opened font, so any glyph already there later must have been
  // made during this test.
  for (const char* label : {"MainPopup/Level", "MainPopup/Title"}) Find(label).GetComponent<::Text>()->font = font;
  levels->CompleteLevel("Well seen");
  // The preparation happens while the win popup is up, so the wait has to outlast kPrepareSeconds;
  // the extra 0.2 s leaves room for the work itself.
  engine->StepSeconds(LevelManager::kPrepareSeconds + 0.2f);
  levels->LoadNewLevel();
  ui->StartLevel();
  EXPECT_EQ(Text("MainPopup/Title"), "Question 2");
  for (const char* path : {"MainPopup/Level", "MainPopup/Title"}) {
    const ::Text* label = Find(path).GetComponent<::Text>();
    // No frame is stepped after StartLevel, so drawing the new texts cannot have filled the font.
    // A result of 0 from Prepare therefore shows that the glyphs were ready beforehand.
    std::optional<TextAhead> shown = label->Ahead(label->text);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Prepare(), 0) << "nothing left to rasterise: " << label->text;
  }
}
