/*
 * Schedules actions through Timer, steps the engine and compares the names the actions left
 * behind, in order. Actions run in a pass during a step, by due time and then by order of
 * scheduling. They wait in a TimerComponent that is made on demand and keeps them across a scene
 * load, but is not made once the engine has quit.
 */
#include "common/Timer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Log.hpp"
#include "tests/support/EngineFixture.hpp"

using Zevra::Common::Timer;
using Zevra::Common::TimerComponent;

namespace {
class TimerTest : public EngineTest {
 protected:
  std::vector<std::string> ran;
  // The name is copied into the action, because the argument is gone by the time the action runs.
  auto Record(std::string what) {
    return [this, what] { ran.push_back(what); };
  }
  TimerComponent* Component() { return FindObjectOfType<TimerComponent>(); }
};
}  // namespace

TEST_F(TimerTest, ZeroDelayRunsAtTheNextPassNotInsideTheCall) {
  Timer::DelayedCall(0, Record("a"));
  EXPECT_TRUE(ran.empty());
  engine->Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"a"}));
  auto* timer = Component();
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->gameObject().name(), "Timer");
  EXPECT_FALSE(timer->enabled()) << "idle once nothing is pending";
}

TEST_F(TimerTest, RunsOnRealTimeInSchedulingOrder) {
  // Due at 1.0, 0.5 and 1.0 seconds. The step to 0.75 runs only the middle one; by 1.05 the other
  // two are due and keep the order they were scheduled in.
  Timer::DelayedCall(1.0f, Record("second"));
  Timer::DelayedCall(0.5f, Record("first"));
  Timer::DelayedCall(1.0f, Record("third"));
  engine->time().SetTimeScale(0);  // real time goes on under a full-screen advert
  engine->StepSeconds(0.75);
  EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
  engine->StepSeconds(0.3);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(TimerTest, AFailingActionIsDroppedAndTheRestRunNextFrame) {
  LogCapture log;
  Timer::DelayedCall(0, Record("before"));
  // If this action stayed in the queue, it would throw again in the next frame and hold up the one
  // behind it.
  Timer::DelayedCall(0, [] { throw std::runtime_error("broken"); });
  Timer::DelayedCall(0, Record("after"));
  engine->Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"before"}));
  EXPECT_EQ(log.Count("broken", LogLevel::Error), 1) << log.Joined();
  engine->Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"before", "after"}));
  EXPECT_EQ(log.Count("broken"), 1) << "the failed action is not run again";
}

TEST_F(TimerTest, ActionsScheduledDuringAPassWaitForTheNextOne) {
  // Were new actions taken into the running pass, one that reschedules itself with no delay would
  // never let the frame end.
  Timer::DelayedCall(0, [this] {
    ran.push_back("outer");
    Timer::DelayedCall(0, Record("inner"));
  });
  engine->Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"outer"}));
  engine->Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(TimerTest, PendingActionsSurviveASceneLoad) {
  engine->world().SetSceneLoader([](World&, const std::string&) { return true; });
  Timer::DelayedCall(0.5f, Record("kept"));
  engine->world().LoadScene("Other");
  engine->StepSeconds(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"kept"}));
}

TEST_F(TimerTest, AfterQuittingNoTimerIsCreated) {
  // Shutdown ends the run but leaves the engine object in place, so the test can go on stepping
  // it.
  engine->Shutdown();
  EXPECT_TRUE(Timer::IsQuitting());
  Timer::DelayedCall(0, Record("never"));
  engine->StepFrames(2);
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(Component(), nullptr);
}

TEST_F(TimerTest, FirstFrameAndWaitInstructions) {
  EXPECT_TRUE(Timer::IsFirstFrame());
  engine->StepFrames(2);
  EXPECT_FALSE(Timer::IsFirstFrame());
  EXPECT_EQ(Timer::GetWaitForSecondsInstruction(2).seconds, 2.0f);
  EXPECT_EQ(Timer::GetWaitForSecondsRealtimeInstruction(3).seconds, 3.0f);
}

TEST(TimerRuns, EachEngineStartsANewRun) {
  {
    // The block destroys this engine before the second is built. IsQuitting is static, so its true
    // must not carry over.
    Engine first;
    first.Shutdown();
    EXPECT_TRUE(Timer::IsQuitting());
  }
  Engine second;
  EXPECT_FALSE(Timer::IsQuitting());
}
