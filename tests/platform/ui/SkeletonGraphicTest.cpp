/*
 * Draws a small skeleton inside a canvas and checks single pixels of captured frames to see where
 * it lands, what covers it and what hides it. The fixture writes the sprite and the skeleton as
 * files into a temporary folder that the engine uses as its content root, loads the skeleton from
 * there and hangs the graphic under a popup. Tests then change transforms, siblings, groups or
 * masks and capture another frame; black at a pixel means that nothing was drawn there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/content/Resources.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Screenshot.hpp"
#include "platform/services/PlatformServices.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectMask.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/SkeletonGraphic.hpp"
#include "platform/ui/UiRaycaster.hpp"
#include "tests/support/TempDir.hpp"

namespace {

constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

}  // namespace

// A 540 x 960 screen under a 1080 x 1920 canvas: one canvas unit is half a pixel, the canvas
// centre is the pixel (270, 480). The skeleton object has scale 100, so its dot, a 20 pixel
// sprite (0.2 units) on a bone 1 unit right of the root, is 20 canvas units wide 100 canvas units
// right of the centre: the pixels 315..325 x 475..485.
class SkeletonGraphicTest : public ::testing::Test {
 protected:
  SkeletonGraphicTest() : engine(Settings(content)) {
    Write("Sprites/dot.json", R"({ "shape": "rect", "size": [20, 20], "fill": "#00ff00" })");
    Write("Animations/Dot.json", R"({ "bones": [ { "name": "root" },
      { "name": "arm", "parent": "root", "x": 1, "attachment": { "sprite": "Sprites/dot" } } ] })");
    canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    popup = Element("Popup", canvas->transform(), {0, 0}, {1080, 1920});
    skeleton = Element("Effect", popup->transform(), {0, 0}, {10, 10})
                   ->gameObject()
                   .AddComponent<SkeletonGraphic>();
    skeleton->skeletonDataAsset = Resources::Load<SkeletonData>("Animations/Dot");
    skeleton->transform().SetLocalScale({100, 100, 1});
  }

  static EngineSettings Settings(const TempDir& dir) {
    EngineSettings s;
    s.contentRoot = dir.path();
    s.screenWidth = 540;
    s.screenHeight = 960;
    return s;
  }
  void Write(const std::string& relative, const std::string& text) {
    auto file = content.path() / relative;
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary and closes at the end of the statement, so the text is in the file
    // by the time the engine reads it.
    std::ofstream(file) << text;
  }
  static RectTransform* Element(const std::string& name, Transform& parent, Vector2 position,
                                Vector2 size) {
    auto* rect = GameObject::Create(name, &parent)->AddComponent<RectTransform>();
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return rect;
  }
  FrameBuffer Frame() {
    engine.Step();  // builds the skeleton at Start
    return Screenshot::Capture(engine);
  }

  // Order matters: the engine is built from the folder's path, so it comes after the folder, and
  // it is destroyed before the folder and the log.
  TempDir content;
  LogCapture log;
  PlatformEngine engine;
  Canvas* canvas = nullptr;
  RectTransform* popup = nullptr;
  SkeletonGraphic* skeleton = nullptr;
};

TEST_F(SkeletonGraphicTest, OneSkeletonUnitIsOneCanvasUnitTimesTheObjectsScale) {
  FrameBuffer frame = Frame();
  EXPECT_EQ(frame.pixels.GetPixel(320, 480), kGreen) << log.Joined();
  EXPECT_EQ(frame.pixels.GetPixel(315, 475), kGreen);
  // Right and bottom edges are exclusive: 315..325 ends with pixel 324. The black probes below
  // stay one pixel clear of the edge, at 313 rather than 314.
  EXPECT_EQ(frame.pixels.GetPixel(324, 484), kGreen);
  EXPECT_EQ(frame.pixels.GetPixel(313, 480), kBlack);
  EXPECT_EQ(frame.pixels.GetPixel(326, 480), kBlack);
  EXPECT_EQ(frame.pixels.GetPixel(320, 473), kBlack);

  // Moved and mirrored through its RectTransform and Transform like any UI element.
  skeleton->GetComponent<RectTransform>()->SetAnchoredPosition({0, 200});
  // The arm now points left: 270 - 100 / 2 = 220 across, and 200 units up is 480 - 200 / 2 = 380
  // on the screen.
  skeleton->transform().SetLocalScale({-100, 100, 1});
  frame = Frame();
  EXPECT_EQ(frame.pixels.GetPixel(220, 380), kGreen);
  EXPECT_EQ(frame.pixels.GetPixel(320, 480), kBlack);
}

TEST_F(SkeletonGraphicTest, ItDrawsInHierarchyOrderAndIsNoHitTarget) {
  auto* cover = Element("Cover", popup->transform(), {110, 0}, {20, 20})
                    ->gameObject()
                    .AddComponent<Image>();  // pixels 320..330 x 475..485
  cover->color = Color(0, 0, 1);
  // Cover and dot share the pixels 320..325, so 322 shows whichever is drawn last, while 317
  // belongs to the dot alone.
  skeleton->transform().SetAsFirstSibling();
  FrameBuffer frame = Frame();
  EXPECT_EQ(frame.pixels.GetPixel(317, 480), kGreen);
  EXPECT_EQ(frame.pixels.GetPixel(322, 480), kBlue) << "the later sibling draws on top";

  cover->transform().SetAsFirstSibling();
  EXPECT_EQ(Frame().pixels.GetPixel(322, 480), kGreen);

  // With the image off, the skeleton is the only graphic left at this point, and the first frame
  // showed it there, so an empty result means that it takes no hits.
  cover->SetEnabled(false);
  EXPECT_TRUE(UiRaycaster::RaycastAll({317, 480}).empty());
}

TEST_F(SkeletonGraphicTest, GroupsMasksAndActivityDecideWhatShows) {
  popup->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
  Color32 half = Frame().pixels.GetPixel(320, 480);
  // Half of 255 over black is 127.5; the tolerance allows rounding either way.
  EXPECT_NEAR(half.g, 128, 1);

  popup->gameObject().GetComponent<CanvasGroup>()->alpha = 1;
  popup->gameObject().AddComponent<RectMask>();
  popup->sizeDelta = {200, 200};  // pixels 220..320: the dot's left half
  FrameBuffer frame = Frame();
  EXPECT_EQ(frame.pixels.GetPixel(317, 480), kGreen);
  EXPECT_EQ(frame.pixels.GetPixel(322, 480), kBlack) << "clipped by the mask";

  skeleton->SetEnabled(false);
  EXPECT_EQ(Frame().pixels.GetPixel(317, 480), kBlack);
  // Switched back on before the object is deactivated, so each way of hiding is seen alone.
  skeleton->SetEnabled(true);
  skeleton->gameObject().SetActive(false);
  EXPECT_EQ(Frame().pixels.GetPixel(317, 480), kBlack);
  skeleton->gameObject().SetActive(true);
  EXPECT_EQ(Frame().pixels.GetPixel(317, 480), kGreen);
}
