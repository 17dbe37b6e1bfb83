/*
 * Checks timer streams by stepping the engine and counting callbacks. A subscription ends when a
 * timer completes, when it is disposed, or when the component it is tied to is destroyed.
 */
#include "platform/reactive/Observable.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/EngineFixture.hpp"

namespace {
class Owner : public Behaviour {};
class ObservableTest : public EngineTest {};
}  // namespace

TEST_F(ObservableTest, TimerFiresOnceThenCompletes) {
  std::vector<long> ticks;
  int completed = 0;
  // The returned handle is dropped, yet the timer still fires, so letting go of a handle does not
  // cancel it.
  Observable::Timer(0.5f).Subscribe([&](long t) { ticks.push_back(t); }, [&] { ++completed; });
  engine->StepFrames(29);
  EXPECT_TRUE(ticks.empty());
  engine->StepFrames(31);
  EXPECT_EQ(ticks, (std::vector<long>{0}));
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(engine->timerStreams().Live(), 0u);
}

TEST_F(ObservableTest, IntervalCountsUntilDisposed) {
  std::vector<long> ticks;
  auto sub = Observable::Interval(0.25f).Subscribe([&](long t) { ticks.push_back(t); });
  engine->StepSeconds(1);
  // The first tick comes after a full period, so one second holds those at 0.25, 0.5, 0.75 and 1.
  EXPECT_EQ(ticks, (std::vector<long>{0, 1, 2, 3}));
  sub.Dispose();
  engine->StepSeconds(1);
  EXPECT_EQ(ticks.size(), 4u);
}

TEST_F(ObservableTest, ClocksFollowTheTimeScaleOrNot) {
  int scaled = 0, unscaled = 0;
  Observable::Timer(0.1f, TimerClock::Scaled).Subscribe([&](long) { ++scaled; });
  Observable::Timer(0.1f, TimerClock::Unscaled).Subscribe([&](long) { ++unscaled; });
  // Set after both subscriptions, so running timers must follow the change.
  engine->time().SetTimeScale(0);
  engine->StepSeconds(1);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(unscaled, 1);
}

TEST_F(ObservableTest, ASubscriptionTiedToAComponentEndsWithIt) {
  auto* owner = GameObject::Create("o")->AddComponent<Owner>();
  int ticks = 0;
  auto sub = Observable::Interval(0.1f).Subscribe([&](long) { ++ticks; });
  sub.AddTo(*owner);
  // Ends midway between two ticks, so rounding of frame times cannot change the count.
  engine->StepSeconds(0.35);
  EXPECT_EQ(ticks, 3);
  Destroy(&owner->gameObject());
  engine->StepSeconds(1);
  EXPECT_EQ(ticks, 3);
  EXPECT_TRUE(sub.IsDisposed());
}
