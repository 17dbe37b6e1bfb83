/*
 * Feeds pointer events to an engine frame by frame and checks which UI control reacts. A press,
 * move or release is queued and then handled by one engine step, so a gesture is a run of frames.
 * The buttons append their names to a shared click list, which the tests compare with what the
 * gesture should have caused. Elements are placed in canvas units with y up from the centre, while
 * pointer positions are screen pixels with y down from the top.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/ScrollList.hpp"
#include "platform/ui/Toggle.hpp"
#include "tests/platform/ui/UiFixture.hpp"

class EventSystemTest : public UiTest {
 protected:
  void SetUp() override {
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    canvas = MakeCanvas("Canvas");
    button = AddButton("Play", {0, 0});
  }

  Button* AddButton(const std::string& name, Vector2 position) {
    auto* b = Box(name, canvas, position, {200, 100})->gameObject().AddComponent<Button>();
    // The name is copied into the listener, which runs long after the argument is gone.
    b->onClick.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }

  void Press(Vector2 at) {
    engine.input().QueuePointerDown(at);
    engine.Step();
  }
  void MoveTo(Vector2 at) {
    engine.input().QueuePointerMove(at);
    engine.Step();
  }
  // The release carries no position: it happens where the last press or move left the pointer, so
  // a test that releases elsewhere moves first.
  void Release() {
    engine.input().QueuePointerUp();
    engine.Step();
  }

  static constexpr Vector2 kOnPlay{540, 960};
  Canvas* canvas = nullptr;
  Button* button = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(EventSystemTest, APressAndAReleaseOverTheSameButtonClickIt) {
  Press(kOnPlay);
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(button->pressed());
  EXPECT_EQ(button->targetGraphic->stateTint, button->pressedColor);
  MoveTo({560, 970});  // a little wobble stays a click
  Release();
  EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
  EXPECT_FALSE(button->pressed());
  // The tint stays long enough to be seen, however quick the press.
  EXPECT_EQ(button->targetGraphic->stateTint, button->pressedColor);
  engine.StepSeconds(Selectable::kShortestPress);
  EXPECT_EQ(button->targetGraphic->stateTint, button->normalColor);

  // Down and up in one frame is a tap too.
  engine.input().QueuePointerDown(kOnPlay);
  engine.input().QueuePointerUp();
  engine.Step();
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(EventSystemTest, ReleasingElsewhereOrOnAnotherButtonClicksNothing) {
  AddButton("Quit", {0, 400});
  Press(kOnPlay);
  // Quit sits 400 units above the centre, which is y = 960 - 400 = 560 on the screen.
  MoveTo({540, 960 - 400});
  Release();
  Press({540, 960 - 400});
  MoveTo(kOnPlay);
  Release();
  Press({20, 20});
  MoveTo(kOnPlay);
  Release();
  EXPECT_TRUE(clicks.empty());
}

TEST_F(EventSystemTest, AButtonThatCannotBeClickedTakesThePressAndDoesNothing) {
  // A disabled button over another one still covers it.
  Button* cover = AddButton("Cover", {0, 0});
  // Cover was added last at the same place, so it is on top; had the press fallen through, Play
  // would be in the list.
  cover->interactable = false;
  Press(kOnPlay);
  Release();
  EXPECT_TRUE(clicks.empty());

  cover->gameObject().SetActive(false);
  auto* group = canvas->gameObject().AddComponent<CanvasGroup>();
  group->interactable = false;
  Press(kOnPlay);
  Release();
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(button->Click());  // the script's press sees the same rule

  // Lifting the group's block alone brings the click back, so nothing else was holding it.
  group->interactable = true;
  Press(kOnPlay);
  Release();
  EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
}

TEST_F(EventSystemTest, ATapFlipsAToggle) {
  auto* toggle = Box("Vibrate", canvas, {0, -400}, {100, 100})->gameObject().AddComponent<Toggle>();
  Press({540, 960 + 400});
  Release();
  EXPECT_FALSE(toggle->isOn());
}

TEST_F(EventSystemTest, DraggingAScrollListScrollsItInsteadOfClickingItsItem) {
  RectTransform* viewport = Element("Viewport", canvas, {0, 0}, {600, 1000});
  viewport->gameObject().AddComponent<Image>();
  auto* list = viewport->gameObject().AddComponent<ScrollList>();
  RectTransform* row = Element("Row", viewport, {0, 0}, {600, 150});
  row->gameObject().AddComponent<Image>();
  row->gameObject().AddComponent<Button>();
  row->gameObject().SetActive(false);
  list->itemTemplate = &row->gameObject();
  list->itemHeight = [](int) { return 150.0f; };
  list->fillItem = [this](GameObject& item, int index) {
    auto* b = item.GetComponent<Button>();
    // Item objects are reused for other rows; a listener left from an earlier row would report
    // that index as well.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([this, index] { clicks.push_back("row " + std::to_string(index)); });
  };
  list->Initialize(50);

  Press({540, 600});
  MoveTo({540, 500});
  MoveTo({540, 400});
  Release();
  // From 600 to 400 in two moves: both count in full.
  EXPECT_FLOAT_EQ(list->scrollPosition(), 200);
  EXPECT_TRUE(clicks.empty());

  // A tap on the same place now clicks the row scrolled under it: 200 + 140 is in row 2.
  Press({540, 600});
  Release();
  EXPECT_EQ(clicks, std::vector<std::string>{"row 2"});
}
