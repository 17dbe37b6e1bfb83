// The UI and the camera on screens of every shape: canvases that expand, elements kept in the
// safe area, a camera view fitted to a screen rectangle, and where things land in the dump.

#include <gtest/gtest.h>

#include <memory>

#include "platform/render/Camera.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/script/StateDump.hpp"
#include "platform/ui/CameraFit.hpp"
#include "platform/ui/SafeArea.hpp"
#include "platform/ui/UiRaycaster.hpp"
#include "tests/platform/ui/UiFixture.hpp"

namespace {

class ScreenShapeTest : public UiTest {
 protected:
  // The insets are given in screen pixels, in the order top, bottom, left, right.
  void SetInsets(SafeInsets insets) { engine.application().safeInsets = insets; }
};

}  // namespace

TEST_F(ScreenShapeTest, ExpandAndShrinkMatchTheSideThatKeepsTheReferenceWhole) {
  struct Case {
    int width, height;
    float expand, shrink;
  };
  // Expand takes the smaller of width / 1080 and height / 1920, Shrink the larger. For 1536 x 2048
  // the ratios are 1.422 and 1.067, so Expand gives 1.067 and Shrink 1.422.
  const Case cases[] = {{1080, 1920, 1, 1},
                        {720, 1280, 720.0f / 1080, 720.0f / 1080},
                        {1080, 2400, 1, 2400.0f / 1920},          // taller: the width rules
                        {1440, 3200, 1440.0f / 1080, 3200.0f / 1920},
                        {1536, 2048, 2048.0f / 1920, 1536.0f / 1080},  // wider: the height rules
                        {1920, 1080, 1080.0f / 1920, 1920.0f / 1080}};
  Canvas* canvas = MakeCanvas("Canvas");
  for (const Case& c : cases) {
    canvas->screenMatchMode = ScreenMatchMode::Expand;
    float expand = canvas->ScaleFactorFor(c.width, c.height);
    EXPECT_NEAR(expand, c.expand, 1e-4) << c.width << "x" << c.height;
    // Pixels divided by the scale give the canvas size in units: 1536 / 1.067 is 1440, wider than
    // the 1080 it must at least hold.
    EXPECT_GE(c.width / expand, 1080 - 1e-2) << "never narrower than the reference";
    EXPECT_GE(c.height / expand, 1920 - 1e-2) << "never lower than the reference";
    canvas->screenMatchMode = ScreenMatchMode::Shrink;
    EXPECT_NEAR(canvas->ScaleFactorFor(c.width, c.height), c.shrink, 1e-4) << c.width << "x" << c.height;
  }
}

TEST_F(ScreenShapeTest, ASafeAreaElementKeepsItsChildrenClearOfTheInsets) {
  SetScreen(1080, 2400);
  SetInsets({120, 60, 30, 10});
  Canvas* canvas = MakeCanvas("Canvas");
  canvas->screenMatchMode = ScreenMatchMode::Expand;  // one pixel a unit on this screen
  // Stretched with no size of its own, so it fills what is left inside the insets: 30 to 1070
  // across and 120 to 2340 down.
  RectTransform* hud = Element("Hud", canvas, {0, 0}, {0, 0}, {0, 0}, {1, 1});
  hud->gameObject().AddComponent<SafeArea>();
  // It has no SafeArea itself; it moves because its parent does, to 30 + 20 = 50 and 120 + 20 =
  // 140.
  RectTransform* corner = Element("Settings", hud, {20, -20}, {100, 100}, {0, 1}, {0, 1}, {0, 1});
  corner->gameObject().AddComponent<Image>();
  // Anchored to the canvas's bottom edge, but laid out in its safe part.
  RectTransform* tag = Element("Tag", canvas, {0, 10}, {200, 50}, {0.5f, 0}, {0.5f, 0}, {0.5f, 0});
  tag->gameObject().AddComponent<SafeArea>();

  ScreenBox whole = OnScreen(*hud);
  EXPECT_FLOAT_EQ(whole.left, 30);
  EXPECT_FLOAT_EQ(whole.top, 120);
  EXPECT_FLOAT_EQ(whole.right, 1070);
  EXPECT_FLOAT_EQ(whole.bottom, 2340);
  ScreenBox settings = OnScreen(*corner);
  EXPECT_FLOAT_EQ(settings.left, 50);
  EXPECT_FLOAT_EQ(settings.top, 140);
  ScreenBox bottom = OnScreen(*tag);
  EXPECT_FLOAT_EQ(bottom.bottom, 2400 - 60 - 10);
  EXPECT_FLOAT_EQ((bottom.left + bottom.right) / 2, 550) << "centred in the safe width";

  // The hit test lays out the same way.
  auto hits = UiRaycaster::RaycastAll({55, 145});
  // The Hud has no graphic, so the point inside both of them finds the corner element alone.
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].gameObject, &corner->gameObject());
  EXPECT_TRUE(UiRaycaster::RaycastAll({25, 125}).empty());

  // Without insets the element is its parent's whole rectangle.
  SetInsets({});
  // The boxes follow the new insets at once, with no frame run in between.
  EXPECT_FLOAT_EQ(OnScreen(*hud).top, 0);
  EXPECT_FLOAT_EQ(OnScreen(*corner).left, 20);
}

TEST_F(ScreenShapeTest, TheCameraFitsTheAreaWholeAndCentredInItsViewport) {
  Canvas* canvas = MakeCanvas("Canvas");
  canvas->screenMatchMode = ScreenMatchMode::Expand;
  // A play area between a 400-unit top bar and a 300-unit bottom bar, 40 units in from the sides.
  RectTransform* view = Element("PlayArea", canvas, {0, -50}, {-80, -700}, {0, 0}, {1, 1});
  view->gameObject().SetActive(false);  // it counts while hidden
  GameObject* cam = GameObject::Create("Main Camera");
  cam->transform().SetPosition({0, 0, -10});
  auto* camera = cam->AddComponent<Camera>();
  auto* fit = cam->AddComponent<CameraFit>();
  // Centre and full size, so the area runs from -4 to 6 across and from -5.6 to 4.8 up, which are
  // the corners projected further down.
  fit->area = {{1, -0.4f, 0}, {10, 10.4f, 0}};
  fit->viewport = view;

  for (auto [width, height] : {std::pair{720, 1280}, {1080, 1920}, {1080, 2400}, {1440, 3200}, {1536, 2048}, {1920, 1080}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    SetScreen(width, height);
    // Called directly after each change of screen, so the view is fitted to the new size without
    // running a frame.
    fit->Fit();
    Vector2 c[4];
    view->GetScreenCorners(c);
    float left = c[1].x, top = c[1].y, right = c[3].x, bottom = c[3].y;
    // The area's top-left corner has the larger world y but the smaller screen y, so it is the one
    // compared with the left and top edges.
    Vector3 lo = camera->WorldToScreenPoint({-4, 4.8f, 0}), hi = camera->WorldToScreenPoint({6, -5.6f, 0});
    EXPECT_GE(lo.x, left - 0.01f);
    EXPECT_GE(lo.y, top - 0.01f);
    EXPECT_LE(hi.x, right + 0.01f);
    EXPECT_LE(hi.y, bottom + 0.01f);
    // One direction sets the zoom and the other has room to spare. At 1080 x 1920 the view is 1000
    // x 1220 pixels, allowing 100 pixels a unit across and 117 down, so the sides touch; at 1920 x
    // 1080 the height decides.
    bool touches = std::abs(lo.x - left) < 0.01f || std::abs(lo.y - top) < 0.01f;
    EXPECT_TRUE(touches) << "as large as it fits";
    EXPECT_NEAR(lo.x - left, right - hi.x, 0.01f) << "centred across";
    EXPECT_NEAR(lo.y - top, bottom - hi.y, 0.01f) << "centred down";
    // Fitting may move the camera across and up or down, but its depth must stay, or the scene
    // could end up behind it.
    EXPECT_FLOAT_EQ(cam->transform().position().z, -10);
  }
}

TEST_F(ScreenShapeTest, TheDumpGivesWhatIsOnScreenItsScreenRectangle) {
  SetScreen(1080, 1920);
  Canvas* canvas = MakeCanvas("Canvas");
  Box("Panel", canvas, {0, 0}, {200, 100});
  GameObject* cam = GameObject::Create("Main Camera");
  cam->transform().SetPosition({0, 0, -10});
  cam->AddComponent<Camera>()->orthographicSize = 9.6f;  // 100 pixels a unit
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::make_shared<Texture>(200, 100);
  sprite->rect = {0, 0, 200, 100};
  GameObject* item = GameObject::Create("Item");
  item->transform().SetPosition({1, 2, 0});
  item->AddComponent<SpriteRenderer>()->sprite = sprite;
  GameObject* stroke = GameObject::Create("Stroke");
  auto* line = stroke->AddComponent<LineRenderer>();
  line->positions = {{-2, 0, 0}, {0, 1, 0}};
  // With no width the stroke's box is just the bounds of its points, with nothing added around
  // them.
  line->startWidth = line->endWidth = 0;
  GameObject::Create("Plain");

  nlohmann::json dump = StateDump::Capture(engine);
  auto rectOf = [&](const std::string& path) {
    for (auto& o : dump["objects"])
      if (o["path"] == path) return o.value("rect", nlohmann::json());
    // A text for an object that is not in the dump, against null for one that is there without a
    // rectangle. Otherwise the check on Plain would also pass if Plain had been left out.
    return nlohmann::json("missing");
  };
  EXPECT_EQ(rectOf("Canvas/Panel"), nlohmann::json({440, 910, 200, 100}));
  // Rectangles are left, top, width, height. World (1, 2) is 100 pixels right of and 200 above the
  // middle of the screen, at (640, 760), and half of 200 x 100 back from there is (540, 710).
  EXPECT_EQ(rectOf("Item"), nlohmann::json({540, 710, 200, 100}));
  // The points span -2 to 0 across and 0 to 1 up, so the box starts at 540 - 200 = 340 and 960 -
  // 100 = 860.
  EXPECT_EQ(rectOf("Stroke"), nlohmann::json({340, 860, 200, 100}));
  EXPECT_TRUE(rectOf("Plain").is_null());
}
