/*
 * Checks which UI objects a screen point hits and in what order, by building small trees of
 * overlapping boxes and comparing the names found. The fixture's screen has the canvas reference
 * size, so a canvas unit is one pixel and box sizes can be read as pixel distances from the
 * middle. Most boxes are centred on the same point, so a name's absence or place in the list comes
 * from the rule under test and not from its position.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/RectMask.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiRaycaster.hpp"
#include "tests/platform/ui/UiFixture.hpp"

class UiRaycasterTest : public UiTest {
 protected:
  // The names of the objects hit, topmost first.
  static std::vector<std::string> NamesAt(Vector2 point) {
    std::vector<std::string> names;
    for (const UiHit& hit : UiRaycaster::RaycastAll(point)) names.push_back(hit.gameObject->name());
    return names;
  }
  static constexpr Vector2 kMiddle{540, 960};
};

TEST_F(UiRaycasterTest, TopmostFirstByCanvasOrderThenHierarchy) {
  Canvas* hud = MakeCanvas("Hud", 0);
  Canvas* popups = MakeCanvas("Popups", 10);
  Canvas* late = MakeCanvas("Late", 0);  // same order as Hud, made later: above it
  Image* panel = Box("Panel", hud, {0, 0}, {600, 600});
  Box("Icon", panel, {0, 0}, {100, 100});   // a child draws over its parent
  Box("Sibling", hud, {0, 0}, {300, 300});  // a later sibling over both
  Box("Dialog", popups, {0, 0}, {800, 800});
  Box("Badge", late, {0, 0}, {50, 50});

  EXPECT_EQ(NamesAt(kMiddle),
            (std::vector<std::string>{"Dialog", "Badge", "Sibling", "Icon", "Panel"}));
  // At 200 right of the middle only boxes with a half width above 200 remain: Dialog with 400 and
  // Panel with 300. Sibling ends at 150.
  EXPECT_EQ(NamesAt({540 + 200, 960}), (std::vector<std::string>{"Dialog", "Panel"}));
  EXPECT_TRUE(NamesAt({10, 10}).empty());

  // The sorting order is read anew by the next raycast, and -1 puts Popups below Hud.
  popups->sortingOrder = -1;
  EXPECT_EQ(NamesAt({540 + 200, 960}), (std::vector<std::string>{"Panel", "Dialog"}));
}

TEST_F(UiRaycasterTest, OnlyActiveEnabledRaycastTargetsCount) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* plain = Box("Plain", canvas, {0, 0}, {400, 400});
  Image* decoration = Box("Decoration", canvas, {0, 0}, {400, 400});
  decoration->raycastTarget = false;
  Image* hidden = Box("Hidden", canvas, {0, 0}, {400, 400});
  hidden->gameObject().SetActive(false);
  Image* disabled = Box("Disabled", canvas, {0, 0}, {400, 400});
  disabled->SetEnabled(false);
  auto* label = Element("Label", canvas, {0, 0}, {400, 100})->gameObject().AddComponent<Text>();
  auto* button =
      Element("ButtonLabel", canvas, {0, 0}, {400, 100})->gameObject().AddComponent<Text>();
  button->raycastTarget = true;
  Image* invisible = Box("Invisible", canvas, {0, 0}, {400, 400}, Color::Clear());

  // Labels are not targets unless asked; a transparent image is one.
  EXPECT_EQ(NamesAt(kMiddle), (std::vector<std::string>{"Invisible", "ButtonLabel", "Plain"}));
  EXPECT_FALSE(label->raycastTarget);
  auto hits = UiRaycaster::RaycastAll(kMiddle);
  EXPECT_EQ(hits.back().graphic, plain);
  EXPECT_EQ(hits.back().layer, kUiLayer);
  // The hit reports the layer of the object itself, so the change shows in the next raycast.
  invisible->gameObject().SetLayer(0);
  EXPECT_EQ(UiRaycaster::RaycastAll(kMiddle).front().layer, 0);

  canvas->SetEnabled(false);
  EXPECT_TRUE(NamesAt(kMiddle).empty());
}

TEST_F(UiRaycasterTest, ACanvasGroupThatBlocksRaycastsHidesItsSubtree) {
  Canvas* canvas = MakeCanvas("Canvas");
  Box("Back", canvas, {0, 0}, {800, 800});
  Image* panel = Box("Panel", canvas, {0, 0}, {600, 600});
  Box("Button", panel, {0, 0}, {200, 200});
  auto* group = panel->gameObject().AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  // The group sits on Panel and takes its child Button out too. Back is a sibling outside the
  // group and is still hit.
  EXPECT_EQ(NamesAt(kMiddle), (std::vector<std::string>{"Back"}));
  group->blocksRaycasts = true;
  group->alpha = 0;  // invisible is still hit, as in the engines
  EXPECT_EQ(NamesAt(kMiddle), (std::vector<std::string>{"Button", "Panel", "Back"}));
}

TEST_F(UiRaycasterTest, TheHitFollowsScaleRotationAndMasks) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* bar = Box("Bar", canvas, {0, 0}, {400, 40});
  // The bar reaches only 20 above and below the middle. Turned by 90 degrees it reaches 200, so
  // the same point hits, while 100 to the side now misses.
  EXPECT_EQ(NamesAt({540, 960 + 100}).size(), 0u);
  bar->transform().SetLocalEulerAngles({0, 0, 90});  // now tall and thin
  EXPECT_EQ(NamesAt({540, 960 + 100}), (std::vector<std::string>{"Bar"}));
  EXPECT_TRUE(NamesAt({540 + 100, 960}).empty());
  // At scale zero the bar has no area, so even its own centre is not hit. It stays that way, which
  // keeps it out of the lists below.
  bar->transform().SetLocalScale({0, 0, 1});  // a popup before it pops in
  EXPECT_TRUE(NamesAt(kMiddle).empty());

  Image* viewport = Box("Viewport", canvas, {0, 0}, {200, 200});
  viewport->gameObject().AddComponent<RectMask>();
  Box("Row", viewport, {0, 0}, {600, 50});
  // Row reaches 300 to each side but its mask only 100, so it is hit at 90 and not at 150. The
  // object holding the mask is itself still a target.
  EXPECT_EQ(NamesAt({540 + 90, 960}), (std::vector<std::string>{"Row", "Viewport"}));
  EXPECT_TRUE(NamesAt({540 + 150, 960}).empty());  // the row goes on, clipped
}
