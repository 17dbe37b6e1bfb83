// The shipped game drawn as the window draws it, only where each frame changed, shows what a full
// redraw shows: through the loading screen, its bar, the transition and the first level's hand.

#include <gtest/gtest.h>

#include "platform/engine/Engine.hpp"
#include "platform/render/Screenshot.hpp"
#include "platform/render/WorldRenderer.hpp"
#include "tests/app/ShippedGame.hpp"
#include "tests/support/TempDir.hpp"

namespace {

TEST(GameFrames, DrawnOnlyWhereTheyChangedTheyMatchAFullRedrawFromTheStartToTheFirstLevel) {
  TempDir data;
  EngineSettings settings;
  settings.contentRoot = shipped::kContent;
  settings.dataDir = data.path();
  settings.screenWidth = 270;
  settings.screenHeight = 480;
  Engine engine(settings);
  engine.LoadFirstScene("Main");
  WorldRenderer& renderer = engine.Extension<WorldRenderer>();
  FrameBuffer frame(settings.screenWidth, settings.screenHeight);
  int quiet = 0;
  for (int step = 1; step <= 60 * 11; ++step) {
    engine.Step();
    renderer.Draw(frame);
    if (frame.dirty().empty()) ++quiet;
    if (step % 20 != 0) continue;
    SCOPED_TRACE(step);
    ASSERT_EQ(frame.pixels.pixels(), Screenshot::Capture(engine).pixels.pixels());
  }
  EXPECT_GT(quiet, 0) << "some frames change nothing";
}

}  // namespace
