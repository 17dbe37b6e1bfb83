// Strokes of a script as the frames see them: pressed at the first point, moved at an even speed
// through every point, released at the last one.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/render/Camera.hpp"
#include "platform/script/ScriptPlayer.hpp"
#include "platform/services/PlatformServices.hpp"

namespace {

// The pointer as one frame saw it; `down` and `up` mark the frame of the press and of the release.
struct Sample {
  bool down, held, up;
  Vector2 at;
};

// Plays a script to its end and keeps one sample per engine step, so an index into the result is a
// frame number. The cap of 600 frames stops a script that never finishes.
std::vector<Sample> Play(Engine& engine, const std::string& text) {
  ScriptParse parse = ParseScript(text, "s", ".");
  EXPECT_TRUE(parse.script) << parse.error;
  ScriptPlayer player(engine, *parse.script, {});
  std::vector<Sample> frames;
  while (!player.Finished() && frames.size() < 600) {
    engine.Step();
    const InputState& in = engine.input();
    frames.push_back({in.pointerDown(), in.pointerHeld(), in.pointerUp(), in.pointerPosition()});
  }
  EXPECT_FALSE(player.error());
  return frames;
}

}  // namespace

TEST(ScriptStroke, APathMovesAtAnEvenSpeedThroughItsCornersAndReleasesAtTheEnd) {
  PlatformEngine engine;
  // 0.5 s over 60 + 30 pixels: 3 pixels a frame. Frame k ends at (k + 1) / 60 s.
  auto frames = Play(engine, "at 0 path 0.5 0 0 60 0 60 30\n");
  ASSERT_EQ(frames.size(), 30u);
  EXPECT_TRUE(frames[0].down);
  // The press frame shows the first point itself, although an even speed would already have
  // covered 3 pixels by its end.
  EXPECT_EQ(frames[0].at, Vector2(0, 0));
  // Frame 9 ends after 10 steps of 3 pixels, at x = 30. Frame 19 reaches the corner at 60, and
  // frame 24 is 75 pixels along, 15 of them up the second leg.
  EXPECT_NEAR(frames[9].at.x, 30, 0.01);
  EXPECT_NEAR(frames[19].at.x, 60, 0.01);
  EXPECT_NEAR(frames[19].at.y, 0, 0.01);
  EXPECT_NEAR(frames[24].at.y, 15, 0.01);
  for (size_t i = 0; i < 29; ++i) EXPECT_TRUE(frames[i].held && !frames[i].up) << i;
  EXPECT_TRUE(frames[29].up);
  EXPECT_EQ(frames[29].at, Vector2(60, 30));
}

TEST(ScriptStroke, AWorldPathGoesThroughTheMainCamera) {
  PlatformEngine engine;
  GameObject* cam = GameObject::Create("Main Camera");
  cam->transform().SetLocalPosition({0, 0, -10});
  Camera* camera = cam->AddComponent<Camera>();
  auto world = Play(engine, "at 0 wpath 0.1 -1 0 1 0 1 1\n");
  ASSERT_FALSE(world.empty());
  // The expected end comes from the camera's own projection of the last point, so the test does
  // not depend on the screen size.
  Vector3 last = camera->WorldToScreenPoint({1, 1, 0});
  EXPECT_NEAR(world.back().at.x, last.x, 0.01);
  EXPECT_NEAR(world.back().at.y, last.y, 0.01);
  EXPECT_TRUE(world.back().up);
}

TEST(ScriptStroke, ADragIsAPathOfTwoPoints) {
  std::vector<Sample> drag, path;
  {
    // Each run has its own engine, gone before the next is made, so both strokes start from frame
    // zero.
    PlatformEngine engine;
    drag = Play(engine, "at 0 drag 0 0 100 0 0.5\n");
  }
  {
    PlatformEngine engine;
    path = Play(engine, "at 0 path 0.5 0 0 100 0\n");
  }
  // Sizes must match before the loop uses one index for both lists.
  ASSERT_EQ(drag.size(), path.size());
  for (size_t i = 0; i < drag.size(); ++i) EXPECT_EQ(drag[i].at, path[i].at) << i;
}
