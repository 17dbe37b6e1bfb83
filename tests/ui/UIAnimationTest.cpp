/*
 * Checks how a popup's animation opens and closes it, by calling Show and Hide and then stepping
 * the engine to chosen moments before and after the expected end. Through SettingPopup the whole
 * path is covered, including the object's activation; calls straight on UIAnimation test the
 * motion and its callback alone. The variants are the default scaling of a child panel, scaling
 * the object itself, authored tweens found by key, and sliding pieces to the screen edges.
 * Interrupted closes matter most, since a stale end callback would hide a popup that has been
 * shown again.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/log/Log.hpp"
#include "platform/tween/Tweens.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "tests/support/EngineFixture.hpp"
#include "ui/SettingPopup.hpp"
#include "ui/UIAnimation.hpp"
#include "ui/UIManager.hpp"

namespace {

// A popup with a backdrop image on its object and a panel as its first child.
class UIAnimationTest : public EngineTest {
 protected:
  // Members are initialised in the order they are declared, so object has to stay first: the lines
  // below add their parts to it.
  GameObject* object = GameObject::Create("Popup");
  Image* backdrop = object->AddComponent<Image>();
  Transform& panel = GameObject::Create("Panel", &object->transform())->transform();
  SettingPopup* popup = object->AddComponent<SettingPopup>();
  UIAnimation* animation = object->AddComponent<UIAnimation>();

  UIAnimationTest() {
    // The fixture starts from the closed state, transparent and inactive, so the tests can see
    // Show bring both back.
    backdrop->color.a = 0;
    object->SetActive(false);
  }

  // The largest panel scale seen while stepping.
  float StepWatching(double seconds, Transform& watched) {
    float largest = 0;
    // One frame at a time, so a short peak is not stepped over. The x scale stands for the whole
    // panel, and the result is 0 if it never grows.
    for (double t = 0; t < seconds; t += Engine::kVirtualFrame) {
      engine->Step();
      largest = std::max(largest, watched.localScale().x);
    }
    return largest;
  }
};

}  // namespace

TEST_F(UIAnimationTest, TheDefaultOpensInHalfASecondWithOvershootAndClosesInAQuarter) {
  popup->Show();
  EXPECT_TRUE(object->activeSelf());
  // The scale must already be 0 when Show returns, before any frame, or the panel would flash at
  // full size.
  EXPECT_FLOAT_EQ(panel.localScale().x, 0);
  // 0.45 s is just short of the half second, late enough to have passed the overshoot but with the
  // backdrop still below its 0.5. Another 0.1 s goes past the end, where both values must be
  // exact.
  float largest = StepWatching(0.45, panel);
  EXPECT_GT(largest, 1.02f) << "out-back overshoots";
  EXPECT_LT(backdrop->color.a, 0.5f);
  engine->StepSeconds(0.1);
  EXPECT_FLOAT_EQ(panel.localScale().x, 1);
  EXPECT_FLOAT_EQ(backdrop->color.a, 0.5f);
  EXPECT_EQ(object->transform().localScale().x, 1) << "the backdrop itself does not scale";

  popup->Hide();
  // 0.2 s is inside the quarter-second close, so the object must still be active. The next 0.1 s
  // passes the end, and only then may it be switched off.
  EXPECT_LE(StepWatching(0.2, panel), 1.0f) << "the close does not overshoot";
  EXPECT_TRUE(object->activeSelf()) << "still closing";
  engine->StepSeconds(0.1);
  EXPECT_FALSE(object->activeSelf());
  EXPECT_FLOAT_EQ(panel.localScale().x, 0);
  EXPECT_FLOAT_EQ(backdrop->color.a, 0);
}

TEST_F(UIAnimationTest, WithoutIsChildTheObjectItselfScales) {
  animation->isChild = false;
  bool shown = false;
  // UIAnimation is called directly here, without the popup that would otherwise activate the
  // object, so the test does it first.
  object->SetActive(true);
  animation->Show([&] { shown = true; });
  EXPECT_FLOAT_EQ(object->transform().localScale().x, 0);
  engine->StepSeconds(0.55);
  EXPECT_TRUE(shown);
  EXPECT_FLOAT_EQ(object->transform().localScale().x, 1);
  EXPECT_FLOAT_EQ(panel.localScale().x, 1);
  EXPECT_FLOAT_EQ(backdrop->color.a, 0) << "no backdrop fade for the object itself";
  animation->Hide();  // no callback: it still runs
  engine->StepSeconds(0.3);
  EXPECT_FLOAT_EQ(object->transform().localScale().x, 0);
}

TEST_F(UIAnimationTest, KeysPlayAuthoredTweensAndTheCloseRewindsBoth) {
  float opened = 0, closed = 0;
  auto authored = [](float* value, const char* id) {
    // With auto-kill off the finished tween stays alive under its id, so it can be rewound and
    // played again. Pausing it keeps the value at 0 until the key starts it.
    Tweens::To(value, 1.0f, 0.2f).SetId(id).SetAutoKill(false).Pause();
  };
  authored(&opened, "open");
  authored(&closed, "close");
  animation->showKey = "open";
  animation->hideKey = "close";
  // Longer than the 0.2 s tween, to tell the two apart: at 0.25 s the tween is done but the
  // callback has not run, and at 0.35 s it has.
  animation->durationShow = 0.3f;
  bool shown = false, hidden = false;
  animation->Show([&] { shown = true; });
  engine->StepSeconds(0.25);
  EXPECT_FLOAT_EQ(opened, 1);
  EXPECT_FALSE(shown) << "the callback waits for durationShow";
  engine->StepSeconds(0.1);
  EXPECT_TRUE(shown);
  EXPECT_FLOAT_EQ(panel.localScale().x, 1) << "no built-in motion with a key";

  // The close must put both tweens back at their start. If "open" stayed at 1, the next Show would
  // have nothing left to play.
  animation->Hide([&] { hidden = true; });
  engine->StepSeconds(0.3);
  EXPECT_TRUE(hidden);
  EXPECT_FLOAT_EQ(closed, 0) << "rewound after the callback";
  EXPECT_FLOAT_EQ(opened, 0);
  animation->Show();
  engine->StepSeconds(0.25);
  EXPECT_FLOAT_EQ(opened, 1) << "ready to play again";
}

TEST_F(UIAnimationTest, ShowingAgainWhileClosingKeepsThePopupOpen) {
  popup->Show();
  engine->StepSeconds(0.6);
  popup->Hide();
  // This is 0.1 s into a 0.25 s close. The new Show has to drop the pending end of that close, or
  // the object would be switched off in the middle of opening.
  engine->StepSeconds(0.1);
  popup->Show();
  engine->StepSeconds(0.6);
  EXPECT_TRUE(object->activeSelf());
  EXPECT_FLOAT_EQ(panel.localScale().x, 1);
}

TEST_F(UIAnimationTest, ATemplatePopupIsDestroyedOnlyWhenItsCloseEnds) {
  UIManager::Instance()->popupProperties = {{Ref<UIPopup>(popup)}};
  // Marks the popup as a template, so ShowPopup returns a copy and hiding destroys that copy
  // instead of deactivating it.
  popup->isInScene = false;
  UIManager::Instance()->Init();
  auto* copy = UIManager::Instance()->ShowPopup<SettingPopup>();
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, popup);
  engine->StepSeconds(0.6);
  Ref<SettingPopup> live(copy);
  UIManager::Instance()->HidePopup<SettingPopup>();
  // At 0.1 s the close is still playing and the copy must exist, since the animation runs on it.
  // By 0.3 s the 0.25 s close has ended and the copy is gone.
  engine->StepSeconds(0.1);
  EXPECT_TRUE(live);
  engine->StepSeconds(0.2);
  EXPECT_FALSE(live);
  EXPECT_TRUE(UIManager::Instance()->popupContainer.empty());
}

TEST_F(UIAnimationTest, AMissingPanelIsReportedAndTheCallbackStillRuns) {
  Destroy(&panel.gameObject());
  engine->Step();
  LogCapture log;
  bool hidden = false;
  animation->Hide([&] { hidden = true; });
  // Checked without stepping: with no panel to animate, the callback runs inside Hide itself. A
  // popup waiting for it would otherwise stay open for good.
  EXPECT_TRUE(hidden);
  EXPECT_EQ(
      log.Count("UIAnimation on 'Popup': isChild is set but it has no panel", LogLevel::Error), 1);
}

// A HUD of a bar on the top edge, a button on the bottom edge and an area over the whole screen.
TEST_F(UIAnimationTest, SlidingToTheEdgesThePiecesLeaveAndComeBackToWhereTheyRestWhileTheHudFades) {
  auto piece = [&](const char* name, float anchorY, float y) {
    auto* rect = GameObject::Create(name, &object->transform())->AddComponent<RectTransform>();
    // Both anchors sit at one height, 1 for the top edge, 0 for the bottom and 0.5 for the middle,
    // and y is the offset from there. The bar at -60 hangs below the top and the button at 120
    // stands above the bottom.
    rect->anchorMin = {0.5f, anchorY};
    rect->anchorMax = {0.5f, anchorY == 0.5f ? 0.5f : anchorY};
    rect->sizeDelta = {200, 80};
    rect->SetAnchoredPosition({10, y});
    return rect;
  };
  Destroy(&panel.gameObject());
  RectTransform* bar = piece("Bar", 1, -60);
  RectTransform* button = piece("Button", 0, 120);
  RectTransform* area = piece("Area", 0.5f, 0);
  auto* group = object->AddComponent<CanvasGroup>();
  animation->slideToEdges = true;
  animation->durationShow = animation->durationHide = 0.25f;
  engine->Step();
  // Read before the first Show, because Show moves the pieces away at once. All later checks
  // compare with these two values.
  const Vector2 barRest = bar->anchoredPosition(), buttonRest = button->anchoredPosition();

  popup->Show();
  // The pieces are 80 high, so an offset of 80 beyond the edge puts them fully off the screen.
  EXPECT_GE(bar->anchoredPosition().y, 80) << "starts above the top edge";
  EXPECT_LE(button->anchoredPosition().y, -80) << "starts below the bottom edge";
  EXPECT_EQ(group->alpha, 0);
  engine->StepSeconds(0.3);
  EXPECT_EQ(bar->anchoredPosition(), barRest);
  EXPECT_EQ(button->anchoredPosition(), buttonRest);
  EXPECT_EQ(area->anchoredPosition(), (Vector2{10, 0})) << "a piece on no edge stays";
  EXPECT_EQ(group->alpha, 1);
  EXPECT_TRUE(group->interactable);

  popup->Hide();
  engine->StepSeconds(0.15);
  EXPECT_TRUE(object->activeSelf()) << "still on its way out";
  EXPECT_FALSE(group->interactable) << "nothing on its way out takes a press";
  EXPECT_GT(bar->anchoredPosition().y, barRest.y);
  EXPECT_LT(button->anchoredPosition().y, buttonRest.y);
  EXPECT_EQ(bar->anchoredPosition().x, barRest.x) << "straight out";
  EXPECT_GT(group->alpha, 0);
  EXPECT_LT(group->alpha, 1);
  engine->StepSeconds(0.15);
  EXPECT_FALSE(object->activeSelf());

  // Shown again, and shown while a hide runs: back in place each time.
  for (double hiddenFor : {0.0, 0.1}) {
    popup->Show();
    engine->StepSeconds(0.3);
    // The second round interrupts a hide after 0.1 s, with the pieces between their places. The
    // rest positions must not be taken from where a piece is then, or it would drift a little with
    // each interruption.
    if (hiddenFor > 0) {
      popup->Hide();
      engine->StepSeconds(hiddenFor);
      popup->Show();
      engine->StepSeconds(0.3);
    }
    EXPECT_TRUE(object->activeSelf());
    EXPECT_EQ(bar->anchoredPosition(), barRest);
    EXPECT_EQ(button->anchoredPosition(), buttonRest);
    EXPECT_EQ(group->alpha, 1);
    EXPECT_TRUE(group->interactable);
    popup->Hide();
    engine->StepSeconds(0.3);
  }
}
