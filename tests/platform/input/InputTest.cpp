#include "platform/input/Input.hpp"

#include <gtest/gtest.h>

#include "platform/services/PlatformServices.hpp"
#include "tests/support/EngineFixture.hpp"

TEST(InputState, PressAndReleaseInOneFrameBothShow) {
  InputState in;
  in.QueuePointerDown({10, 20});
  in.QueuePointerUp();
  in.Sample();
  EXPECT_TRUE(in.pointerDown());
  EXPECT_TRUE(in.pointerUp());
  EXPECT_FALSE(in.pointerHeld());
  in.Sample();
  EXPECT_FALSE(in.pointerDown());
  EXPECT_FALSE(in.pointerUp());
}

TEST(InputState, HeldAcrossFramesWithMoves) {
  InputState in;
  in.QueuePointerDown({1, 1});
  in.Sample();
  in.QueuePointerMove({5, 6});
  in.Sample();
  EXPECT_TRUE(in.pointerHeld());
  EXPECT_FALSE(in.pointerDown());
  EXPECT_EQ(in.pointerPosition(), (Vector2{5, 6}));
  in.QueuePointerUp();
  in.Sample();
  EXPECT_TRUE(in.pointerUp());
}

TEST(InputState, KeysAndTheirNames) {
  InputState in;
  in.QueueKey(KeyCode::Escape, true);
  in.Sample();
  EXPECT_TRUE(in.keyDown(KeyCode::Escape));
  in.Sample();
  EXPECT_TRUE(in.keyHeld(KeyCode::Escape));
  EXPECT_FALSE(in.keyDown(KeyCode::Escape));
  for (const char* name : {"Escape", "C", "Alpha1", "Space", "F1", "F12"})
    EXPECT_EQ(KeyCodeName(*KeyCodeFromName(name)), name);
  EXPECT_EQ(KeyCodeFromName("esc"), KeyCode::Escape);
  EXPECT_FALSE(KeyCodeFromName("Hyper"));
  EXPECT_FALSE(KeyCodeFromName("F13"));
  EXPECT_FALSE(KeyCodeFromName("F0"));
}

TEST(Frame, TimeAdvancesOnTheVirtualClock) {
  PlatformEngine engine;
  engine.StepFrames(60);
  EXPECT_NEAR(engine.time().realtimeSinceStartup(), 1.0, 1e-9);
  EXPECT_EQ(engine.time().frameCount(), 60);
  engine.time().SetTimeScale(0);
  engine.StepFrames(60);
  EXPECT_NEAR(engine.time().time(), 1.0, 1e-9);
  EXPECT_NEAR(engine.time().unscaledTime(), 2.0, 1e-9);
  EXPECT_EQ(engine.time().deltaTime(), 0.0f);
}
