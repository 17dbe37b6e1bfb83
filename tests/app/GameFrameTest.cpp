// The shipped game drawn as the window draws it, only where each frame changed, shows what a full
// redraw shows: through the loading screen, its bar, the transition and the first level's hand.
// The loading bar's fill keeps inside its rounded track at every width.

#include <gtest/gtest.h>

#include "core/Loading.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/content/Resources.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/Screenshot.hpp"
#include "platform/render/WorldRenderer.hpp"
#include "platform/services/PlatformServices.hpp"
#include "tests/app/ShippedGame.hpp"
#include "tests/support/TempDir.hpp"

namespace {

// The shipped content on a screen of the given size, its data in `data`.
EngineSettings Shipped(const TempDir& data, int width, int height) {
  EngineSettings settings;
  settings.contentRoot = shipped::kContent;
  settings.dataDir = data.path();
  settings.screenWidth = width;
  settings.screenHeight = height;
  return settings;
}

TEST(GameFrames, DrawnOnlyWhereTheyChangedTheyMatchAFullRedrawFromTheStartToTheFirstLevel) {
  TempDir data;
  EngineSettings settings = Shipped(data, 270, 480);
  PlatformEngine engine(settings);
  engine.LoadFirstScene("Main");
  WorldRenderer& renderer = engine.services().Get<WorldRenderer>();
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

TEST(GameFrames, TheLoadingBarsFillNeverLeavesItsTrack) {
  TempDir data;
  PlatformEngine engine(Shipped(data, 540, 960));
  GameObject* screen = Instantiate(Resources::Load<Template>("Loading"));
  ASSERT_NE(screen, nullptr);
  auto* loading = screen->GetComponent<Loading>();
  ASSERT_TRUE(loading && loading->sr);
  GameObject& bar = loading->sr->gameObject();
  auto green = [](Color32 c) { return c.g > c.r + 30 && c.g > c.b + 30; };
  int filled = 0;
  for (float width = 0; width <= Loading::kBarWidth + 1; width += 3) {
    SCOPED_TRACE(width);
    loading->sr->sizeDelta = Vector2{std::min(width, Loading::kBarWidth), Loading::kBarHeight};
    FrameBuffer shown = Screenshot::Capture(engine);
    bar.SetActive(false);
    FrameBuffer track = Screenshot::Capture(engine);
    bar.SetActive(true);
    int outside = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) {
        Color32 fill = shown.pixels.Row(y)[x], under = track.pixels.Row(y)[x];
        if (!green(fill)) continue;
        ++filled;
        // Only over the track's white inside, clear of its rim and of what lies around it.
        if (std::min({under.r, under.g, under.b}) < 235) ++outside;
      }
    EXPECT_EQ(outside, 0);
  }
  EXPECT_GT(filled, 0) << "the fill shows";
}

}  // namespace
