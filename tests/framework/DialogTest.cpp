// Dialogs: pop-in, drawing order, and the manager that makes them from templates.

#include <gmock/gmock.h>

#include "framework/app/BaseDialog.hpp"
#include "framework/app/DialogManager.hpp"
#include "framework/app/PathPrefabs.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/runtime/Time.hpp"
#include "tests/framework/SceneContentFixture.hpp"

using Korvan::BaseDialog;
using Korvan::DialogManager;

namespace {

// A dialog of its own class, as the consent dialog is.
class AskDialog : public BaseDialog {
 public:
  // Ties the class to BaseDialog's reflected members: the template sets mainPanel on an AskDialog,
  // which declares no field of its own.
  static void Reflect(TypeBuilder<AskDialog>& t) { t.Base<BaseDialog>(); }
};
// The template names its component by the string "AskDialog", so the type has to be registered
// under that name.
REGISTER_COMPONENT(AskDialog)

class DialogTest : public SceneContentTest {
 protected:
  // The templates have to be on disk before a test asks for them, and both scenes exist so that a
  // test can leave Preload for Main. ConsentDialog carries a dialog component on its root and
  // Plain does not, which makes Plain the wrong template.
  DialogTest() {
    WriteScene("Preload");
    WriteScene("Main");
    Write("UI/ConsentDialog.json", R"({ "name": "ConsentDialog", "layer": 5,
      "components": [ { "type": "Canvas", "sortingOrder": 3 }, { "type": "RectTransform" },
                      { "type": "AskDialog", "mainPanel": "Panel" } ],
      "children": [ { "name": "Panel", "layer": 5, "components": [ { "type": "RectTransform" } ] } ] })");
    Write("UI/Plain.json", R"({ "name": "Plain", "components": [ { "type": "RectTransform" } ] })");
    Start();
  }

  // Builds a dialog in code, without a template. The object is made inactive before its components
  // are added, so it starts hidden and Show is what brings it up.
  BaseDialog* Dialog(const std::string& name, int order, bool isAnim = true) {
    GameObject* object = GameObject::Create(name);
    object->SetActive(false);
    object->AddComponent<Canvas>()->sortingOrder = order;
    auto* dialog = object->AddComponent<BaseDialog>();
    dialog->isAnim = isAnim;
    return dialog;
  }
};

}  // namespace

// Showing takes the highest order among the visible dialogs and the dialog itself, plus one. First
// goes from 5 to 6, then Second from 0 to 7; Hidden's 50 does not count, or Second would get 51.
// Shown again, First must pass Second's 7 and gets 8.
TEST_F(DialogTest, EachDialogShownIsDrawnAboveTheVisibleOnes) {
  BaseDialog* first = Dialog("First", 5);
  BaseDialog* second = Dialog("Second", 0);
  BaseDialog* hidden = Dialog("Hidden", 50);
  first->Show();
  EXPECT_EQ(first->canvas->sortingOrder, 6) << "one above its own order";
  second->Show();
  EXPECT_EQ(second->canvas->sortingOrder, 7);
  EXPECT_EQ(hidden->gameObject().GetComponent<Canvas>()->sortingOrder, 50);
  first->Hide();
  first->Show();
  EXPECT_EQ(first->canvas->sortingOrder, 8);
}

TEST_F(DialogTest, ThePanelPopsInOnRealTimeAndThenTheAppearanceIsDone) {
  BaseDialog* dialog = Dialog("Dialog", 0);
  GameObject* panel = GameObject::Create("Panel", &dialog->gameObject().transform());
  dialog->mainPanel = panel->AddComponent<RectTransform>();
  int done = 0;
  dialog->OnAppearDone = [&] { ++done; };
  // With scaled time stopped, the panel can grow only if the animation runs on real time.
  Time::SetTimeScale(0);
  dialog->Show();
  EXPECT_FLOAT_EQ(panel->transform().localScale().x, 0);
  engine->StepSeconds(0.25);
  EXPECT_GT(panel->transform().localScale().x, 0.5f);
  EXPECT_EQ(done, 0);
  // The two steps add up to 0.55 s, by which time the panel has reached full size and the callback
  // has run once.
  engine->StepSeconds(0.3);
  EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1);
  EXPECT_EQ(done, 1);

  BaseDialog* still = Dialog("Still", 0, false);
  int stillDone = 0;
  still->OnAppearDone = [&] { ++stillDone; };
  still->Show();
  EXPECT_EQ(stillDone, 1) << "without the animation it is done at once";
}

// The close action does not run again on the second Hide, so the count stays 1 after two closings.
TEST_F(DialogTest, ClosingAStackedDialogRunsItsCloseActionOnceAndDestroyingRunsTheBoxCallback) {
  BaseDialog* dialog = Dialog("Dialog", 0);
  int closed = 0, boxClosed = 0;
  dialog->actionCloseBase = [&] { ++closed; };
  dialog->OnCloseBox = [&] { ++boxClosed; };
  dialog->Show();
  dialog->Hide();
  dialog->Show();
  dialog->Hide();
  EXPECT_EQ(closed, 1);
  // The Ref turns false once the dialog is destroyed, which the raw pointer could not show.
  Ref<BaseDialog> ref(dialog);
  dialog->DestroyBox();
  EXPECT_EQ(boxClosed, 1);
  EXPECT_FALSE(ref);
}

TEST_F(DialogTest, TheManagerMakesADialogOnceKeepsItHiddenAndAcrossScenes) {
  auto* ask = DialogManager::Instance()->Dialog<AskDialog>(Korvan::PathPrefabs::CONSENT_DIALOG);
  ASSERT_NE(ask, nullptr);
  EXPECT_FALSE(ask->gameObject().activeSelf());
  EXPECT_TRUE(BaseDialog::StackBox().empty()) << "made without being shown";
  EXPECT_TRUE(DialogManager::Instance()->Open(Korvan::PathPrefabs::CONSENT_DIALOG));
  EXPECT_TRUE(ask->gameObject().activeInHierarchy());
  EXPECT_EQ(ask->canvas->sortingOrder, 4);
  // The dialog is open when the scene changes, so the checks after it show both that the same
  // object survives and that asking for it again hides it.
  engine->world().LoadSceneAsync("Main");
  engine->Step();
  EXPECT_EQ(DialogManager::Instance()->Dialog(Korvan::PathPrefabs::CONSENT_DIALOG), ask);
  EXPECT_FALSE(ask->gameObject().activeSelf()) << "handed out hidden again";
  EXPECT_EQ(log.Count("", LogLevel::Error), 0) << log.Joined();
}

TEST_F(DialogTest, AMissingOrWrongTemplateIsOneErrorAndNoDialog) {
  struct Case {
    const char* path;
    const char* error;
  };
  for (const Case& c : std::vector<Case>{
           {"UI/Nowhere", "UI/Nowhere"},
           {"UI/Plain", "DialogManager: the template 'UI/Plain' has no BaseDialog at its root; no dialog"},
       }) {
    LogCapture errors;
    EXPECT_FALSE(DialogManager::Instance()->Open(c.path));
    EXPECT_EQ(errors.Count("", LogLevel::Error), 1) << errors.Joined();
    EXPECT_EQ(errors.Count(c.error, LogLevel::Error), 1) << errors.Joined();
  }
  // Plain carries a RectTransform, so an active copy left over from the failed Open would be found
  // here.
  engine->Step();
  EXPECT_EQ(FindObjectsOfType<RectTransform>().size(), 0u) << "nothing is left behind";
}
