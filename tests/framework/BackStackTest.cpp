// The back key, the stack of closable popups and the scene history.

#include <gmock/gmock.h>

#include "framework/app/BackObj.hpp"
#include "framework/app/BaseScene.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/runtime/Time.hpp"
#include "platform/store/Prefs.hpp"
#include "tests/framework/SceneContentFixture.hpp"

using Korvan::BackObj;
using Korvan::BaseScene;
using ::testing::ElementsAre;

namespace {

// Counts the scene's own back action, which tells a key press that fell through to the scene from
// one that a popup took or blocked.
class CountingScene : public BaseScene {
 public:
  int backs = 0;
  void OnBaseBack() override { ++backs; }
  static void Reflect(TypeBuilder<CountingScene>& t) { t.Base<BaseScene>(); }
};
// Lets the scene text below create the component by its type name.
REGISTER_COMPONENT(CountingScene)

const char* kHide = R"({ "length": 0.5, "curves": [ { "property": "scale", "keys": [[0, 1], [0.5, 0]] } ] })";
// Each key is a time and a scale: from 0 at the start to 1 after 0.5 s, the reverse of the hide
// clip.
const char* kShow = R"({ "length": 0.5, "curves": [ { "property": "scale", "keys": [[0, 0], [0.5, 1]] } ] })";

class BackStackTest : public SceneContentTest {
 protected:
  BackStackTest() {
    // The scene file has to exist before Start() loads it, and the component can be found only
    // after that.
    WriteScene("Preload", R"({ "type": "CountingScene" })");
    Start();
    scene = FindObjectOfType<CountingScene>();
  }

  // A popup that is shown at once, with its close button.
  BackObj* Popup(const std::string& name, bool allowBack = true, float timeAnimClose = 0) {
    GameObject* object = GameObject::Create(name);
    // Kept inactive until the fields and the button are set, so that the popup's first activation,
    // which puts it on the stack, already sees them.
    object->SetActive(false);
    auto* back = object->AddComponent<BackObj>();
    back->allowBack = allowBack;
    back->timeAnimClose = timeAnimClose;
    back->closeBtn = GameObject::Create(name + " close", &object->transform())->AddComponent<Button>();
    object->SetActive(true);
    return back;
  }
  void Back() {
    // Press and release are queued for the same frame, so the key is not still held in the next
    // one.
    engine->input().QueueKey(KeyCode::Escape, true);
    engine->input().QueueKey(KeyCode::Escape, false);
    engine->Step();
  }
  // Names run from the bottom of the stack to the top, so the last one is the popup the back key
  // reaches first.
  static std::vector<std::string> Open() {
    std::vector<std::string> names;
    for (BackObj* b : BaseScene::backObjs()) names.push_back(b->gameObject().name());
    return names;
  }

  CountingScene* scene = nullptr;
};

}  // namespace

TEST_F(BackStackTest, TheBackKeyClosesTheTopmostPopupAndWithNoneRunsTheScenesOwnAction) {
  BackObj* settings = Popup("Settings");
  BackObj* hint = Popup("Hint");
  EXPECT_THAT(Open(), ElementsAre("Settings", "Hint"));
  Back();
  EXPECT_THAT(Open(), ElementsAre("Settings"));
  // The popup left the stack in the key's own frame, but its object is switched off one frame
  // later.
  engine->Step();
  EXPECT_FALSE(hint->gameObject().activeSelf()) << "no clip and no wait: gone one frame after";
  EXPECT_TRUE(settings->gameObject().activeSelf());
  Back();
  engine->Step();
  EXPECT_FALSE(settings->gameObject().activeSelf());
  EXPECT_EQ(scene->backs, 0);
  // Both popups are gone, so this third press is the first to reach OnBaseBack().
  Back();
  EXPECT_EQ(scene->backs, 1);
}

TEST_F(BackStackTest, APopupThatRefusesTheBackKeyOnTopKeepsEveryPopupOpen) {
  BackObj* below = Popup("Below");
  BackObj* top = Popup("Top", false);
  // The refusing popup uses up the key: it is handed neither to the popup below nor to the scene.
  Back();
  engine->Step();
  EXPECT_THAT(Open(), ElementsAre("Below", "Top"));
  EXPECT_TRUE(below->gameObject().activeSelf());
  EXPECT_TRUE(top->gameObject().activeSelf());
  EXPECT_EQ(scene->backs, 0);
}

TEST_F(BackStackTest, ALockedSceneIgnoresTheBackKey) {
  BackObj* popup = Popup("Popup");
  // The lock comes before the stack, so even a popup that allows the back key stays open.
  scene->isLockEscape = true;
  Back();
  engine->Step();
  EXPECT_TRUE(popup->gameObject().activeSelf());
  EXPECT_EQ(scene->backs, 0);
}

TEST_F(BackStackTest, ASecondCloseWhileClosingTakesNothingMoreOffTheStack) {
  Popup("Below");
  // The half second of closing time keeps this popup active while the second DoOff() and the key
  // arrive.
  BackObj* top = Popup("Top", true, 0.5f);
  top->DoOff();
  EXPECT_TRUE(top->isDoOffed);
  // The first call took Top off the stack and left Below. isDoOffed makes this one do nothing, or
  // it would take Below off as well.
  top->DoOff();
  Back();  // the back key now belongs to the popup below
  EXPECT_THAT(Open(), ElementsAre());
  engine->StepSeconds(0.6);
  EXPECT_FALSE(top->gameObject().activeSelf());
}

TEST_F(BackStackTest, EmptyingTheStackByClosingRunsItsActionButClearingItDoesNot) {
  int emptied = 0;
  BaseScene::actionStackEmty() = [&] { ++emptied; };
  Popup("One");
  Popup("Two");
  // Of two popups this removes one and leaves one, so the action waits for the next call.
  BaseScene::Remove();
  EXPECT_EQ(emptied, 0);
  BaseScene::Remove();
  EXPECT_EQ(emptied, 1);
  BaseScene::Remove();
  EXPECT_EQ(emptied, 1) << "removing from an empty stack does nothing";
  Popup("Three");
  // Disabling the scene clears the stack with Three still on it; the count stays at 1 because
  // clearing is not closing.
  scene->SetEnabled(false);
  EXPECT_THAT(Open(), ElementsAre());
  EXPECT_EQ(emptied, 1);
}

TEST_F(BackStackTest, ThePopupsOwnCloseOfTheLastOneRunsTheEmptyStackActionOnce) {
  int emptied = 0;
  BaseScene::actionStackEmty() = [&] { ++emptied; };
  BackObj* below = Popup("Below");
  Popup("Top");
  Back();
  engine->Step();
  EXPECT_EQ(emptied, 0);
  Back();  // the last one, closed by the back key's DoOff
  EXPECT_EQ(emptied, 1);
  engine->Step();
  ASSERT_FALSE(below->gameObject().activeSelf());
  EXPECT_EQ(emptied, 1) << "its deactivation finds it gone from the stack already";

  // No step is needed before the check: the popup leaves the stack and the action runs within the
  // call.
  Popup("Quick")->DoOffNotDelay();
  EXPECT_EQ(emptied, 2);
}

TEST_F(BackStackTest, TheCloseButtonClosesOnceAndAPopupHiddenOtherwiseLeavesTheStack) {
  BackObj* popup = Popup("Popup");
  int closings = 0;
  popup->actionDoOff = [&] { ++closings; };
  Button& close = *popup->closeBtn;
  EXPECT_TRUE(close.Click());
  EXPECT_FALSE(close.interactable) << "no second press";
  EXPECT_EQ(closings, 1);
  engine->StepFrames(2);  // a click between frames: its routine starts with the next one
  EXPECT_FALSE(popup->gameObject().activeSelf());

  // Showing again undoes what the close left behind, the disabled button and the isDoOffed mark;
  // without that the popup could not be closed a second time.
  popup->ShowStack();
  EXPECT_TRUE(close.interactable);
  EXPECT_FALSE(popup->isDoOffed);
  EXPECT_TRUE(close.Click());
  EXPECT_EQ(closings, 2) << "one listener, however often it was shown";
  engine->StepFrames(2);

  BackObj* other = Popup("Other");
  // Hidden without DoOff(), the popup still takes itself off the stack, or the next back key would
  // be spent on something nobody sees.
  other->gameObject().SetActive(false);
  EXPECT_THAT(Open(), ElementsAre());
  Back();
  EXPECT_EQ(scene->backs, 1) << "the back key is not swallowed by a hidden popup";
}

TEST_F(BackStackTest, ClipsPlayOnShowAndCloseAndTheCloseWaitsOnRealTime) {
  GameObject* object = GameObject::Create("Animated");
  object->SetActive(false);
  auto* popup = object->AddComponent<BackObj>();
  popup->popUpShow = AnimationClip::FromText(kShow, "Show.json", "Show").asset;
  popup->popUpHide = AnimationClip::FromText(kHide, "Hide.json", "Hide").asset;
  // Taken from the hide clip, so it has to come after popUpHide is set; the clip's length makes it
  // 0.5 s.
  popup->timeAnimClose = popup->getHideLenght();
  int shown = 0, hidden = 0;
  popup->delegateOnThisPopUpShow = [&] { ++shown; };
  popup->delegateOnThisPopUpHide = [&] { ++hidden; };
  object->SetActive(true);
  EXPECT_THAT(popup->nameClips, ElementsAre("Show", "Hide"));
  EXPECT_FLOAT_EQ(object->transform().localScale().x, 0) << "the show clip starts";
  engine->StepSeconds(0.6);
  EXPECT_FLOAT_EQ(object->transform().localScale().x, 1);

  // With the game's clock stopped, only real time can end the wait: after 0.4 s the popup is still
  // there, after 0.4 + 0.2 = 0.6 s it is gone.
  Time::SetTimeScale(0);
  popup->DoOff();
  engine->StepSeconds(0.4);
  EXPECT_TRUE(object->activeSelf());
  engine->StepSeconds(0.2);
  EXPECT_FALSE(object->activeSelf()) << "0.5 s of real time while the game's clock stands";
  // A second showing and hiding leaves both counts at 1, so each delegate runs for the first time
  // only.
  object->SetActive(true);
  object->SetActive(false);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(hidden, 1);
}

TEST_F(BackStackTest, TheScenesHistoryLeadsBackAndQuitsAtItsStart) {
  WriteScene("Menu", R"({ "type": "Korvan::BaseScene" })");
  WriteScene("Main", R"({ "type": "Korvan::BaseScene" })");
  engine->world().LoadSceneAsync("Menu");
  engine->Step();
  // The key is "PrevOf" with the name of the scene entered, and the value is the scene that was
  // left.
  EXPECT_EQ(Prefs::GetString("PrevOfMenu"), "Preload");
  engine->world().LoadSceneAsync("Main");
  engine->Step();
  EXPECT_EQ(FindObjectOfType<BaseScene>()->PrevScene(), "Menu");

  // Going back must not store Main as the scene before Menu, or the two would lead to each other
  // and the start would never be reached.
  FindObjectOfType<BaseScene>()->LoadPrevScene();
  engine->Step();
  EXPECT_EQ(Scene(), "Menu");
  EXPECT_EQ(Prefs::GetString("PrevOfMenu"), "Preload") << "going back is not a new step";

  // Stands for the start of the history: with no stored scene PrevScene() is empty, and going back
  // asks the engine to quit instead of loading.
  Prefs::DeleteKey("PrevOfMenu");
  EXPECT_EQ(FindObjectOfType<BaseScene>()->PrevScene(), "");
  FindObjectOfType<BaseScene>()->LoadPrevScene();
  EXPECT_TRUE(engine->quitRequested());
}

TEST_F(BackStackTest, LeavingASceneWithoutBackHandlingLeavesNoHistory) {
  // Neither scene is given a component here, so no BaseScene is there to record the move from
  // Loader to Main.
  WriteScene("Main");
  WriteScene("Loader");
  engine->world().LoadSceneAsync("Loader");
  engine->Step();
  engine->world().LoadSceneAsync("Main");
  engine->Step();
  EXPECT_FALSE(Prefs::HasKey("PrevOfMain"));
}
