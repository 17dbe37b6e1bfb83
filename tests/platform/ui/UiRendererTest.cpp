#include <gtest/gtest.h>

#include "platform/log/Log.hpp"
#include "platform/render/Screenshot.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/RectMask.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiRenderer.hpp"
#include "tests/platform/ui/UiFixture.hpp"

namespace {

constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kWhite{255, 255, 255, 255};

// The box around every pixel that is not black.
struct Ink {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, pixels = 0;
};
Ink InkIn(const Texture& frame, int x0, int y0, int x1, int y1) {
  Ink ink;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      Color32 c = frame.GetPixel(x, y);
      if (c.r + c.g + c.b == 0) continue;
      ++ink.pixels;
      ink.left = std::min(ink.left, x);
      ink.top = std::min(ink.top, y);
      ink.right = std::max(ink.right, x + 1);
      ink.bottom = std::max(ink.bottom, y + 1);
    }
  return ink;
}

}  // namespace

// A 540 x 960 screen: the canvas scale is 0.5, so canvas units are half pixels. There is no
// camera: the world pass clears to black.
class UiRendererTest : public UiTest {
 protected:
  void SetUp() override {
    SetScreen(540, 960);
    canvas = MakeCanvas("Canvas");
  }
  FrameBuffer Frame() { return Screenshot::Capture(engine); }
  Canvas* canvas = nullptr;
};

TEST_F(UiRendererTest, AnImageFillsItsRectangleWithItsColour) {
  Box("Red", canvas, {0, 0}, {200, 100}, Color(1, 0, 0));  // pixels 220..320 x 455..505
  FrameBuffer frame = Frame();
  EXPECT_EQ(frame.pixels.GetPixel(220, 455), kRed);
  EXPECT_EQ(frame.pixels.GetPixel(319, 504), kRed);
  EXPECT_EQ(frame.pixels.GetPixel(219, 480), kBlack);
  EXPECT_EQ(frame.pixels.GetPixel(320, 480), kBlack);
  EXPECT_EQ(frame.pixels.GetPixel(270, 505), kBlack);
}

TEST_F(UiRendererTest, ASpriteIsStretchedUprightAndMirroredByANegativeScale) {
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::make_shared<Texture>(2, 2);
  sprite->texture->SetPixel(0, 0, kRed);
  sprite->texture->SetPixel(1, 0, kGreen);
  sprite->texture->SetPixel(0, 1, kBlue);
  sprite->texture->SetPixel(1, 1, kWhite);
  sprite->texture->filterMode = TextureFilter::Nearest;
  sprite->rect = {0, 0, 2, 2};
  Image* image = Box("Picture", canvas, {0, 0}, {200, 200});  // pixels 220..320 x 430..530
  image->sprite = sprite;

  FrameBuffer frame = Frame();
  EXPECT_EQ(frame.pixels.GetPixel(230, 440), kRed);  // the texture's top row is at the top
  EXPECT_EQ(frame.pixels.GetPixel(310, 440), kGreen);
  EXPECT_EQ(frame.pixels.GetPixel(230, 520), kBlue);
  EXPECT_EQ(frame.pixels.GetPixel(310, 520), kWhite);

  image->transform().SetLocalScale({-1, 1, 1});
  frame = Frame();
  EXPECT_EQ(frame.pixels.GetPixel(230, 440), kGreen);
  EXPECT_EQ(frame.pixels.GetPixel(310, 520), kBlue);
}

TEST_F(UiRendererTest, PreserveAspectFitsTheSpriteWhereThePivotSays) {
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::make_shared<Texture>(2, 1, kRed);
  sprite->rect = {0, 0, 2, 1};
  Image* image = Box("Wide", canvas, {0, 0}, {200, 200});  // pixels 220..320 x 430..530
  image->sprite = sprite;
  image->preserveAspect = true;
  FrameBuffer frame = Frame();
  EXPECT_EQ(frame.pixels.GetPixel(270, 480), kRed);
  EXPECT_EQ(frame.pixels.GetPixel(270, 440), kBlack);  // half as tall, centred
  EXPECT_EQ(frame.pixels.GetPixel(270, 520), kBlack);

  // Pivot at the top: the box hangs from the middle (pixels 480..580) and the sprite keeps to
  // its top, the spare room below.
  image->GetComponent<RectTransform>()->pivot = {0.5f, 1};
  frame = Frame();
  EXPECT_EQ(frame.pixels.GetPixel(270, 490), kRed);
  EXPECT_EQ(frame.pixels.GetPixel(270, 560), kBlack);
}

TEST_F(UiRendererTest, OrderGroupsAndMasksDecideWhatShows) {
  Canvas* top = MakeCanvas("Top", 5);
  Box("Under", canvas, {0, 0}, {400, 400}, Color(1, 0, 0));
  Box("Over", top, {0, 0}, {100, 100}, Color(0, 0, 1));
  Image* faded = Box("Faded", canvas, {0, 300}, {100, 100}, Color(1, 1, 1));
  faded->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
  Image* viewport = Box("Viewport", canvas, {0, -300}, {100, 100}, Color(0, 0, 0, 0));
  viewport->gameObject().AddComponent<RectMask>();
  Box("Wide", viewport, {0, 0}, {600, 50}, Color(0, 1, 0));

  FrameBuffer frame = Frame();
  EXPECT_EQ(frame.pixels.GetPixel(270, 480), kBlue);  // the higher canvas on top
  EXPECT_EQ(frame.pixels.GetPixel(270 + 60, 480), kRed);
  Color32 half = frame.pixels.GetPixel(270, 480 - 150);
  EXPECT_NEAR(half.r, 128, 1);
  EXPECT_EQ(frame.pixels.GetPixel(270, 480 + 150), kGreen);
  EXPECT_EQ(frame.pixels.GetPixel(270 + 40, 480 + 150), kBlack);  // clipped by the viewport
}

TEST_F(UiRendererTest, ALabelDrawsItsTextInsideItsRectangle) {
  auto* label = Element("Title", canvas, {0, 0}, {800, 200})->gameObject().AddComponent<Text>();
  label->text = "Riddlet";
  label->fontSize = 80;
  label->alignment = TextAnchor::MiddleCenter;
  FrameBuffer frame = Frame();  // the label is pixels 70..470 x 430..530

  Ink ink = InkIn(frame.pixels, 0, 0, 540, 960);
  ASSERT_GT(ink.pixels, 200);
  EXPECT_GE(ink.left, 70);
  EXPECT_LE(ink.right, 470);
  EXPECT_GE(ink.top, 430);
  EXPECT_LE(ink.bottom, 530);
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 270, 4);  // centred

  // A bigger size in the middle of the text makes taller glyphs; alpha 0 shows nothing.
  label->text = "Rid<size=160>d</size>let";
  Ink bigger = InkIn(Frame().pixels, 0, 0, 540, 960);
  EXPECT_GT(bigger.bottom - bigger.top, ink.bottom - ink.top + 10);
  label->color.a = 0;
  EXPECT_EQ(InkIn(Frame().pixels, 0, 0, 540, 960).pixels, 0);
}

// However long a label's text, its picture holds only what lies on its box and the screen, and
// what fits shows as it would alone.
TEST_F(UiRendererTest, ALongTextDrawsOnlyWhatFitsItsBox) {
  auto* label = Element("Hint", canvas, {0, 0}, {800, 400})->gameObject().AddComponent<Text>();
  label->fontSize = 40;  // 20 pixels; the box is pixels 70..470 x 380..580
  const std::string shortText = "Look at the sizes.";
  label->text = shortText;
  FrameBuffer alone = Frame();
  const int line = Font::Default()->LineHeight(20);
  ASSERT_GT(InkIn(alone.pixels, 70, 380, 470, 380 + line).pixels, 100);

  for (size_t length : {size_t{10000}, size_t{100000}, size_t{400000}}) {
    std::string text = shortText + "\n";
    while (text.size() < length) text += "word ";
    label->text = text;
    LogCapture log;
    FrameBuffer frame = Frame();
    EXPECT_EQ(log.Count("Text \"Hint\": a text of " + std::to_string(text.size()) +
                            " characters is cut to its first 4000",
                        LogLevel::Warning),
              1)
        << log.Joined();
    const Texture* picture = label->picture();
    ASSERT_TRUE(picture);
    EXPECT_LE(picture->width(), 400) << length;
    EXPECT_LE(picture->height(), 200 + 2 * line) << length << ": the lines past the box are cut";
    EXPECT_EQ(InkIn(frame.pixels, 0, 580 + line, 540, 960).pixels, 0) << length;
    for (int y = 380; y < 380 + line; ++y)
      for (int x = 70; x < 470; ++x)
        ASSERT_EQ(frame.pixels.GetPixel(x, y), alone.pixels.GetPixel(x, y)) << length << " at " << x << ", " << y;
    Frame();
    EXPECT_EQ(log.Lines().size(), 1u) << "a label drawn again does not warn again";
  }
}

// A line that may run out of its box is drawn only where the screen shows it.
TEST_F(UiRendererTest, AnOverflowingLineDrawsOnlyTheScreensPart) {
  // The box starts 680 pixels left of the screen; the line is about 40 000 pixels long.
  auto* label = Element("Line", canvas, {-1500, 0}, {800, 100})->gameObject().AddComponent<Text>();
  label->fontSize = 40;
  label->horizontalOverflow = HorizontalWrapMode::Overflow;
  for (int i = 0; i < 1000; ++i) label->text += "abc ";
  Ink ink = InkIn(Frame().pixels, 0, 0, 540, 960);
  EXPECT_LE(ink.left, 10);
  EXPECT_GE(ink.right, 530);
  ASSERT_TRUE(label->picture());
  EXPECT_LE(label->picture()->width(), 540 + 2 * 256);
}
