// Shipped levels left alone, drawn as the window draws them (only where each frame changed), show
// what a full redraw shows while their characters breathe and blink, and redraw only part of the
// screen to do it.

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
  ASSERT_NE(Begin(GetParam()), nullptr);
  ASSERT_FALSE(engine->world().FindObjectsOfType<Character>().empty());
  WorldRenderer& renderer = engine->Extension<WorldRenderer>();
  FrameBuffer frame(kWidth, kHeight);
  renderer.Draw(frame);
  int partial = 0;
  // Past a breath each way and the first blinks.
  for (int step = 1; step <= 60 * 4; ++step) {
    engine->Step();
    renderer.Draw(frame);
    int64_t area = 0;
    for (const PixelRect& r : frame.dirty()) area += static_cast<int64_t>(r.width) * r.height;
    if (area > 0 && area < static_cast<int64_t>(kWidth) * kHeight) ++partial;
    if (step % 12 != 0) continue;
    SCOPED_TRACE(step);
    ASSERT_EQ(frame.pixels.pixels(), Screenshot::Capture(*engine).pixels.pixels());
  }
  EXPECT_GT(partial, 60 * 3) << "breathing redraws the characters, not the screen";
}

}  // namespace
