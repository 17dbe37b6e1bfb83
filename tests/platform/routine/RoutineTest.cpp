/*
 * Checks how coroutine routines started on a Behaviour advance with the frames of an engine that
 * is stepped by hand. The fixture puts one Host on an object; the tests start coroutine lambdas on
 * it and compare counters, flags or log lines, in nearly all cases after stepping the engine.
 * StartRoutine runs a body up to its first wait at once and later steps resume it, so the expected
 * counts include that first run.
 */
#include "platform/routine/Routine.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Log.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

class Host : public Behaviour {};

// Has no base class: WaitRequest takes it by its shape, held in a shared_ptr.
struct FakeRequest {
  bool done = false;
  bool Done() const { return done; }
};

class RoutineTest : public EngineTest {
 public:
  // The base class is constructed before this initializer runs, so the engine that
  // GameObject::Create needs is already there.
  Host* host = GameObject::Create("host")->AddComponent<Host>();
  std::vector<long> frames;  // frame numbers at which the routine passed its marks
  void Mark() { frames.push_back(engine->time().frameCount()); }
};

}  // namespace

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnceThenOncePerFrame) {
  // The lambda captures nothing and takes its data as parameters. The closure is a temporary that
  // is gone before the routine resumes, whereas parameters live in the coroutine frame.
  host->StartRoutine([](RoutineTest* t) -> Routine {
    t->Mark();
    co_await NextFrame{};
    t->Mark();
    co_await NextFrame{};
    t->Mark();
  }(this));
  EXPECT_EQ(frames, (std::vector<long>{0}));
  // Started before frame 0 ended, so frame 0 is the frame it waited in.
  engine->StepFrames(3);
  EXPECT_EQ(frames, (std::vector<long>{0, 1, 2}));
}

TEST_F(RoutineTest, GameTimeWaitsStandStillAtTimeScaleZeroRealtimeOnesDoNot) {
  bool game = false, real = false;
  host->StartRoutine([](bool& flag) -> Routine {
    co_await WaitForSeconds(1.0f);
    flag = true;
  }(game));
  host->StartRoutine([](bool& flag) -> Routine {
    co_await WaitForSecondsRealtime(1.0f);
    flag = true;
  }(real));
  // Set before the first step, so neither wait has counted any time yet. The 60 frames then give
  // the realtime wait a full second and the game wait nothing.
  engine->time().SetTimeScale(0);
  engine->StepFrames(60);
  EXPECT_TRUE(real);
  EXPECT_FALSE(game);
  engine->time().SetTimeScale(1);
  engine->StepFrames(59);
  EXPECT_FALSE(game);
  engine->Step();
  EXPECT_TRUE(game) << "exactly 60 frames of 1/60 s make one second";
}

TEST_F(RoutineTest, WaitUntilTestsOncePerFrameAndWaitRequestFollowsTheRequest) {
  int tests = 0;
  bool flag = false;
  auto request = std::make_shared<FakeRequest>();
  bool afterRequest = false;
  host->StartRoutine([](int& n, bool& f) -> Routine {
    co_await WaitUntil([&] {
      ++n;
      return f;
    });
  }(tests, flag));
  // The shared_ptr is taken by value, so the suspended coroutine holds its own share of the
  // request.
  host->StartRoutine([](std::shared_ptr<FakeRequest> r, bool& after) -> Routine {
    co_await WaitRequest(r);
    after = true;
  }(request, afterRequest));
  engine->StepFrames(5);
  EXPECT_EQ(tests, 5);
  flag = true;
  request->done = true;
  engine->Step();
  EXPECT_EQ(tests, 6);
  EXPECT_TRUE(afterRequest);
  engine->StepFrames(3);
  EXPECT_EQ(tests, 6) << "a finished routine is not polled";
}

TEST_F(RoutineTest, StopsWhenItsOwnerIsDeactivatedOrDestroyed) {
  int ticks = 0;
  auto forever = [](int& n) -> Routine {
    for (;;) {
      ++n;
      co_await NextFrame{};
    }
  };
  // The start itself makes ticks 1, frame 0 is the one it waited in, and frames 1 and 2 bring it
  // to 3.
  auto handle = host->StartRoutine(forever(ticks));
  engine->StepFrames(3);
  EXPECT_EQ(ticks, 3);
  host->gameObject().SetActive(false);
  EXPECT_FALSE(handle.Running());
  host->gameObject().SetActive(true);
  engine->StepFrames(2);
  EXPECT_EQ(ticks, 3) << "reactivation does not resume a stopped routine";

  // The new start ticks once at once, from 3 to 4, and the count stays there because the owner is
  // destroyed before any step.
  auto second = host->StartRoutine(forever(ticks));
  Destroy(&host->gameObject());
  EXPECT_FALSE(second.Running());
  engine->StepFrames(2);
  EXPECT_EQ(ticks, 4);
}

TEST_F(RoutineTest, DisablingTheComponentDoesNotStopIt) {
  int ticks = 0;
  host->StartRoutine([](int& n) -> Routine {
    for (;;) {
      ++n;
      co_await NextFrame{};
    }
  }(ticks));
  host->SetEnabled(false);
  engine->StepFrames(3);
  EXPECT_EQ(ticks, 3);
}

TEST_F(RoutineTest, InnerRoutineIsAwaitedAndExceptionsEndOnlyTheirRoutine) {
  LogCapture log;
  std::vector<std::string> steps;
  auto inner = [](std::vector<std::string>& s) -> Routine {
    s.push_back("inner start");
    co_await WaitForSeconds(0.5f);
    s.push_back("inner end");
  };
  host->StartRoutine([](std::vector<std::string>& s, auto makeInner) -> Routine {
    co_await makeInner(s);
    s.push_back("outer after inner");
    throw std::runtime_error("broken step");
  }(steps, inner));
  int other = 0;
  host->StartRoutine([](int& n) -> Routine {
    for (;;) {
      ++n;
      co_await NextFrame{};
    }
  }(other));
  // The inner wait ends after half a second, so the throw falls inside this stretch and the other
  // routine has frames left in which to show that it still runs.
  engine->StepSeconds(1);
  EXPECT_EQ(steps, (std::vector<std::string>{"inner start", "inner end", "outer after inner"}));
  EXPECT_EQ(log.Count("Exception in a routine of Host on 'host': broken step", LogLevel::Error), 1)
      << log.Joined();
  EXPECT_GT(other, 50);
}

TEST_F(RoutineTest, AnInactiveOwnerStartsNothing) {
  LogCapture log;
  host->gameObject().SetActive(false);
  bool ran = false;
  auto h = host->StartRoutine([](bool& r) -> Routine {
    r = true;
    co_return;
  }(ran));
  EXPECT_FALSE(ran);
  EXPECT_FALSE(h.Running());
  EXPECT_TRUE(log.Has("Routine not started: 'host' is inactive"));
}
