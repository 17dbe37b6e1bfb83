// Shipped levels left alone, drawn as the window draws them (only where each frame changed), show
// what a full redraw shows while their characters breathe and blink; they redraw only part of the
// screen, and only in the frames where a breath grew a pixel or an eye blinked.

#include <gtest/gtest.h>

#include "core/Character.hpp"
#include "platform/render/Screenshot.hpp"
#include "platform/render/WorldRenderer.hpp"
#include "tests/levels/ShippedLevelWorld.hpp"

namespace {

class RestingFramesTest : public ShippedLevelWorld, public ::testing::WithParamInterface<const char*> {};

// Characters in the open; six of them, some seen again through a magnifier's mask; a crowd.
std::string Number(const ::testing::TestParamInfo<const char*>& level) { return std::string(level.param).substr(6); }

INSTANTIATE_TEST_SUITE_P(Levels, RestingFramesTest, ::testing::Values("Level 13", "Level 48", "Level 4"), Number);

TEST_P(RestingFramesTest, DrawnOnlyWhereTheyChangedTheyMatchAFullRedraw) {
  constexpr int kWidth = 360, kHeight = 640;
  engine->application().screenWidth = kWidth;
  engine->application().screenHeight = kHeight;
  AddDriver();  // else a level asking for the driver makes one, whose loading screen hides it
  ASSERT_NE(Begin(GetParam()), nullptr);
  ASSERT_FALSE(engine->world().FindObjectsOfType<Character>().empty());
  WorldRenderer& renderer = engine->services().Get<WorldRenderer>();
  FrameBuffer frame(kWidth, kHeight);
  engine->Step();  // the level starts
  renderer.Draw(frame);
  constexpr int kFrames = 60 * 4;  // past a breath each way and the first blinks
  int changed = 0;
  for (int step = 1; step <= kFrames; ++step) {
    engine->Step();
    renderer.Draw(frame);
    if (frame.dirty().empty() && step % 30 != 0) continue;
    SCOPED_TRACE(step);
    int64_t area = 0;
    for (const PixelRect& r : frame.dirty()) area += static_cast<int64_t>(r.width) * r.height;
    EXPECT_LT(area, static_cast<int64_t>(kWidth) * kHeight) << "the characters redrawn, not the screen";
    changed += area > 0;
    ASSERT_EQ(frame.pixels.pixels(), Screenshot::Capture(*engine).pixels.pixels());
  }
  EXPECT_GT(changed, 0);
  EXPECT_LT(changed, kFrames / 2) << "a breath grows a whole pixel at a time, not every frame";
}

}  // namespace
