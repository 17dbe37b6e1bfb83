/*
 * Checks where UI rectangles land on screen for given anchors, pivots, sizes, scales and
 * rotations, and how they follow a change of screen or parent. Elements are built under a canvas
 * with a 1080 x 1920 reference, and their screen boxes are compared with figures worked out by
 * hand. Anchored positions and UI world positions have y pointing up while screen boxes have y
 * pointing down, so the sign of y flips between input and expectation. The last tests cover
 * objects that lack a RectTransform or a canvas.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiLayout.hpp"
#include "tests/platform/ui/UiFixture.hpp"

namespace {

// One element and its expected edges. The edges are in canvas units, which equal pixels at scale
// 1; the caller passes the scale for other screens.
struct Placement {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, position, size;
  // Left, top, right, bottom on a 1080 x 1920 screen and on a 1920 x 1080 one.
  float portrait[4];
  float landscape[4];
};

// The size is added to the span between the anchors. With equal anchors the span is 0 and the size
// is the element's own; stretched over 1080 x 1920, a size of -40, -60 leaves 1040 x 1860, which
// centred gives 20 to 1060 across and 30 to 1890 down.
const Placement kPlacements[] = {
    {"centred",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {200, 100},
     {440, 910, 640, 1010},
     {860, 490, 1060, 590}},
    {"top-left corner",
     {0, 1},
     {0, 1},
     {0, 1},
     {20, -30},
     {100, 50},
     {20, 30, 120, 80},
     {20, 30, 120, 80}},
    {"stretched with an inset",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-40, -60},
     {20, 30, 1060, 1890},
     {20, 30, 1900, 1050}},
    {"bottom-right corner",
     {1, 0},
     {1, 0},
     {1, 0},
     {-10, 10},
     {100, 100},
     {970, 1810, 1070, 1910},
     {1810, 970, 1910, 1070}},
    {"strip along the top",
     {0, 1},
     {1, 1},
     {0.5f, 1},
     {0, 0},
     {0, 150},
     {0, 0, 1080, 150},
     {0, 0, 1920, 150}},
    {"pivot at its bottom-left",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {0, 0},
     {100, 200},
     {540, 760, 640, 960},
     {960, 340, 1060, 540}},
};

}  // namespace

class RectTransformTest : public UiTest {
 protected:
  // Scaling the expected edges lets one row of the table serve both the reference screen and one
  // of half its size. The array is taken by reference so that its length of 4 is part of the type.
  void ExpectBox(const RectTransform& rect, const float (&expected)[4], float scale,
                 const std::string& what) {
    ScreenBox box = OnScreen(rect);
    EXPECT_NEAR(box.left, expected[0] * scale, 1e-3) << what;
    EXPECT_NEAR(box.top, expected[1] * scale, 1e-3) << what;
    EXPECT_NEAR(box.right, expected[2] * scale, 1e-3) << what;
    EXPECT_NEAR(box.bottom, expected[3] * scale, 1e-3) << what;
  }
};

TEST_F(RectTransformTest, AnchorsPivotAndSizeFollowTheScreen) {
  Canvas* canvas = MakeCanvas("Canvas");
  std::vector<RectTransform*> rects;
  for (const Placement& p : kPlacements)
    rects.push_back(Element(p.name, canvas, p.position, p.size, p.anchorMin, p.anchorMax, p.pivot));

  // The same elements on three screens: the reference size, half of it (everything halves) and
  // landscape (the canvas grows wide at scale 1 with the default match of 0.5).
  for (size_t i = 0; i < rects.size(); ++i)
    ExpectBox(*rects[i], kPlacements[i].portrait, 1,
              std::string(kPlacements[i].name) + " 1080x1920");
  SetScreen(540, 960);
  for (size_t i = 0; i < rects.size(); ++i)
    ExpectBox(*rects[i], kPlacements[i].portrait, 0.5f,
              std::string(kPlacements[i].name) + " 540x960");
  SetScreen(1920, 1080);
  for (size_t i = 0; i < rects.size(); ++i) {
    ExpectBox(*rects[i], kPlacements[i].landscape, 1,
              std::string(kPlacements[i].name) + " 1920x1080");
    // Compared exactly: laying out for three screens must not write anything back into the
    // position the element was given.
    EXPECT_EQ(rects[i]->anchoredPosition(), kPlacements[i].position) << kPlacements[i].name;
  }
}

// The factor is (width / 1080)^(1 - match) * (height / 1920)^match. For 1920 x 1080 at 0.5 that is
// the square root of 1.778 * 0.5625, which is 1, where a plain average of the two ratios would
// give 1.17.
TEST_F(RectTransformTest, TheScaleFactorBlendsWidthAndHeightInLogSpace) {
  struct Case {
    int width, height;
    float match, scale;
  };
  const Case cases[] = {{540, 960, 0, 0.5f},
                        {540, 960, 1, 0.5f},
                        {1080, 2340, 0, 1},
                        {1080, 2340, 1, 2340.0f / 1920},
                        {1080, 2340, 0.5f, std::sqrt(2340.0f / 1920)},
                        {1920, 1080, 0, 1920.0f / 1080},
                        {1920, 1080, 1, 1080.0f / 1920},
                        {1920, 1080, 0.5f, 1}};
  Canvas* canvas = MakeCanvas("Canvas");
  for (const Case& c : cases) {
    // The screen size is passed as arguments, so the cases need no change of the engine's screen.
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->ScaleFactorFor(c.width, c.height), c.scale, 1e-4)
        << c.width << "x" << c.height << " match " << c.match;
  }
}

TEST_F(RectTransformTest, ScaleAndRotationOfTheTransformTurnAboutThePivot) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* popup = Element("Popup", canvas, {0, 0}, {200, 100});
  // The pivot is the centre, at (540, 960), so half of 200 x 100 reaches 50 to each side and 25 up
  // and down.
  popup->transform().SetLocalScale({0.5f, 0.5f, 1});
  ExpectBox(*popup, {490, 935, 590, 985}, 1, "half size");

  // The scale goes back to 1 first, so that the corners below show the rotation alone.
  popup->transform().SetLocalScale({1, 1, 1});
  popup->transform().SetLocalEulerAngles({0, 0, 90});
  // Corners come as bottom-left, top-left, top-right, bottom-right, named by where they are before
  // any rotation.
  Vector2 corners[4];
  popup->GetScreenCorners(corners);
  // A quarter turn anticlockwise: the bottom-left corner goes to the bottom right.
  EXPECT_NEAR(corners[0].x, 590, 1e-3);
  EXPECT_NEAR(corners[0].y, 1060, 1e-3);
  EXPECT_NEAR(corners[2].x, 490, 1e-3);
  EXPECT_NEAR(corners[2].y, 860, 1e-3);
}

TEST_F(RectTransformTest, UiWorldPositionsAreScreenPixelsWithYUp) {
  Canvas* canvas = MakeCanvas("Canvas");
  // Anchor and pivot both sit at the top left, so the transform's position is the visible corner
  // itself and the anchored position is its offset from the canvas corner.
  RectTransform* corner = Element("Corner", canvas, {20, -30}, {100, 50}, {0, 1}, {0, 1}, {0, 1});
  EXPECT_EQ(corner->transform().position(), ScreenToUiWorld({20, 30}));
  EXPECT_EQ(UiWorldToScreen(corner->transform().position()), Vector2(20, 30));

  // A move through the Transform (a position tween, a flying icon) is kept and read back.
  corner->transform().SetPosition(ScreenToUiWorld({300, 400}));
  ExpectBox(*corner, {300, 400, 400, 450}, 1, "moved");
  EXPECT_EQ(corner->anchoredPosition(), Vector2(300, -400));
  SetScreen(540, 960);
  // The move is kept in canvas units, not pixels: at scale 0.5 the same 300, -400 puts the corner
  // at pixel (150, 200).
  EXPECT_EQ(corner->anchoredPosition(), Vector2(300, -400));
  ExpectBox(*corner, {300, 400, 400, 450}, 0.5f, "moved, on a smaller screen");
}

TEST_F(RectTransformTest, ReparentingKeepsTheElementWhereItIsOnScreen) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* left = Element("Left", canvas, {-300, 0}, {400, 400});
  // Right has a different pivot from Left on purpose. Measuring the icon from Right's pivot
  // instead of from its middle would be out by 200 on both axes.
  RectTransform* right =
      Element("Right", canvas, {300, 0}, {400, 400}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0});
  RectTransform* icon = Element("Icon", left, {10, 20}, {50, 50});
  // Taken before the change of parent, since the icon's anchored position is rewritten by it.
  ScreenBox before = OnScreen(*icon);

  icon->transform().SetParent(&right->transform());
  ScreenBox after = OnScreen(*icon);
  EXPECT_NEAR(after.left, before.left, 1e-3);
  EXPECT_NEAR(after.top, before.top, 1e-3);
  // Its pivot was at (-290, 20) in the canvas; its anchor is now the middle of Right, at
  // (300, 0) + (200, 200) since Right's pivot is its bottom-left corner.
  EXPECT_NEAR(icon->anchoredPosition().x, -290 - 500, 1e-3);
  EXPECT_NEAR(icon->anchoredPosition().y, 20 - 200, 1e-3);
}

TEST_F(RectTransformTest, AnObjectWithoutARectTransformStretchesOverItsParent) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* panel = Element("Panel", canvas, {100, 0}, {300, 200});
  GameObject* plain = GameObject::Create("Plain", &panel->transform());
  auto placement = UiLayout::Locate(*plain);
  // Asserted, not just expected, because the result is dereferenced below.
  ASSERT_TRUE(placement);
  EXPECT_EQ(placement->rect, panel->rect());
  Vector2 corners[4];
  placement->Corners(corners);
  // The panel's centre is at (640, 960) on screen, so the top-left corner of its 300 x 200 is
  // (490, 860).
  EXPECT_EQ(corners[1], Vector2(490, 860));
}

TEST_F(RectTransformTest, OutsideACanvasTheRectangleIsItsSizeAroundThePivot) {
  auto* rect = GameObject::Create("Loose")->AddComponent<RectTransform>();
  rect->sizeDelta = {40, 20};
  rect->pivot = {0, 1};
  // A pivot of (0, 1) puts the origin at the top-left corner, so y runs from -20 to 0. The
  // rectangle is written as its lower-left corner, then its size.
  EXPECT_EQ(rect->rect(), (UiRect{0, -20, 40, 20}));
  // No canvas above it means no place on screen, so the lookup comes back empty even though the
  // object has a rectangle.
  EXPECT_FALSE(UiLayout::Locate(rect->gameObject()));
}
