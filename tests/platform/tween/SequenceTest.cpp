/*
 * Runs sequences of tweens frame by frame and checks where each child stands at chosen moments.
 * Time advances by 1/60 s a frame, so frame 15 is 0.25 s and frame 60 is one second. Frame numbers
 * given to StepTo are absolute, not steps to add. The tests cover placing children in time,
 * looping, nesting, outside control, and ways a sequence can end early.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/log/Log.hpp"
#include "tests/platform/tween/TweenTestSupport.hpp"

namespace {

// `b` starts at 7 rather than 0, so a tween that took its start value from elsewhere would show.
// Linear easing makes each value follow elapsed time directly.
class SequenceTest : public TweenTest {
 protected:
  float a = 0, b = 7, c = 0, d = 0;
  Tween TweenOf(float& v, float end, float duration) {
    return Tweens::To(&v, end, duration).SetEase(Ease::Linear);
  }
  // Steps one frame at a time up to `frame` (counted from the test's start).
  void StepTo(int frame) {
    while (engine->time().frameCount() < frame) engine->Step();
  }
};

}  // namespace

TEST_F(SequenceTest, AppendJoinIntervalAndCallbackFollowTheTimeline) {
  int called = 0, completed = 0;
  long calledAt = -1;
  // a: 0..0.5, c: 0..0.25 alongside, a gap to 1.0, the callback at 1.0, b: 1.0..1.5, d: 1.0..1.25.
  auto seq = Tweens::Sequence()
                 .Append(TweenOf(a, 1, 0.5f))
                 .Join(TweenOf(c, 1, 0.25f))
                 .AppendInterval(0.5f)
                 .AppendCallback([&] {
                   ++called;
                   // The frame count has not yet advanced while a callback runs, so one is added
                   // to number the current frame.
                   calledAt = engine->time().frameCount() + 1;
                 })
                 .Append(TweenOf(b, 1, 0.5f))
                 .Join(TweenOf(d, 1, 0.25f))
                 .OnComplete([&] { ++completed; });
  // 0.25 s: `a` is halfway through its 0.5 s while the joined `c` has just finished.
  StepTo(15);
  EXPECT_NEAR(a, 0.5f, 1e-3f);
  EXPECT_EQ(c, 1);
  // 0.75 s, inside the gap.
  StepTo(45);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 7);  // not started: untouched
  EXPECT_EQ(d, 0);
  EXPECT_EQ(called, 0);
  StepTo(75);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(calledAt, 60);
  // At 1.25 s `b` is halfway from 7 to 1, which is 4.
  EXPECT_NEAR(b, 4, 1e-2f);  // started at 1.0 from where it was
  EXPECT_EQ(completed, 0);
  StepTo(90);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(seq.IsActive());
}

// Prepending shifts what is already placed: the tween inserted at 0.5 s moves to 0.75 s and ends
// at 1.25 s.
TEST_F(SequenceTest, InsertAndPrependIntervalPlaceTweensInTime) {
  Tweens::Sequence().Insert(0.5f, TweenOf(a, 1, 0.5f)).PrependInterval(0.25f);
  StepTo(45);  // 0.75 s: a starts now
  EXPECT_NEAR(a, 0, 1e-3f);
  StepTo(60);
  EXPECT_NEAR(a, 0.5f, 1e-3f);
  StepTo(75);
  EXPECT_EQ(a, 1);
}

TEST_F(SequenceTest, AChildsOwnDelayAndEaseApplyInsideTheSequence) {
  Tweens::Sequence().Append(Tweens::To(&a, 1, 0.5f).SetDelay(0.5f)).Append(TweenOf(c, 1, 0.5f));
  StepTo(45);
  EXPECT_NEAR(a, EaseValue(Ease::OutQuad, 0.5f), 1e-3f);
  EXPECT_EQ(c, 0);
  StepTo(75);
  EXPECT_EQ(a, 1);
  EXPECT_NEAR(c, 0.5f, 1e-3f);
}

// One pass takes 1 s and the second runs it in reverse, so the sum is sampled every quarter second
// up to 2 and back down to 0.
TEST_F(SequenceTest, YoyoLoopsPlayBackwardAndCompleteOnceAtTheVeryEnd) {
  int completed = 0;
  std::vector<float> seen;
  Tweens::Sequence()
      .Append(TweenOf(a, 1, 0.5f))
      .Append(TweenOf(c, 1, 0.5f))
      .SetLoops(2, LoopType::Yoyo)
      .OnComplete([&] { ++completed; });
  for (int frame = 15; frame <= 120; frame += 15) {
    StepTo(frame);
    seen.push_back(a + c);  // the two in a row: 0 -> 2 -> 0
  }
  std::vector<float> expected = {0.5f, 1, 1.5f, 2, 1.5f, 1, 0.5f, 0};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-3f) << i;
  EXPECT_EQ(completed, 1);
}

// One loop lasts 0.5 + 0.25 + 0.25 = 1 s, so three loops end at frame 180.
TEST_F(SequenceTest, RestartLoopsReplayChildrenFromTheirStartAndCallbacksEveryLoop) {
  int called = 0, childCompleted = 0;
  Tweens::Sequence()
      .AppendCallback([&] { ++called; })
      .Append(TweenOf(a, 1, 0.5f).OnComplete([&] { ++childCompleted; }))
      .AppendInterval(0.25f)
      .Append(TweenOf(b, 1, 0.25f))
      .SetLoops(3);
  StepTo(1);
  EXPECT_EQ(called, 1);
  // Just before the loop ends `b` is at about 1.4, close to its end of 1. This shows that the 7
  // seen below is a real reset.
  StepTo(59);
  EXPECT_LT(b, 2);
  StepTo(75);  // a quarter into the second loop
  EXPECT_NEAR(a, 0.5f, 1e-3f);
  EXPECT_EQ(b, 7);  // back at its start until its turn comes again
  EXPECT_EQ(called, 2);
  EXPECT_EQ(childCompleted, 1);
  StepTo(180);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  // The end of the last loop does not count as another start, so there is no fourth call.
  EXPECT_EQ(called, 3);
  EXPECT_EQ(childCompleted, 3);
}

// The loops run forward, back and forward. A callback at a turning point belongs to both
// neighbouring loops but must run once: `atEnd` runs at the first turn and at the finish,
// `between` once in each loop.
TEST_F(SequenceTest, YoyoCallbacksRunEachTimeTheirPlaceIsPassedButOnceAtATurn) {
  int atStart = 0, between = 0, atEnd = 0;
  Tweens::Sequence()
      .AppendCallback([&] { ++atStart; })
      .Append(TweenOf(a, 1, 0.5f))
      .AppendCallback([&] { ++between; })
      .Append(TweenOf(c, 1, 0.5f))
      .AppendCallback([&] { ++atEnd; })
      .SetLoops(3, LoopType::Yoyo);
  // One frame past the 3 s total, so the final callback is certainly included.
  StepTo(181);
  EXPECT_EQ(atStart, 2);  // setting out, and back at the start after the second loop
  EXPECT_EQ(between, 3);
  EXPECT_EQ(atEnd, 2);
}

// The inner sequence's gap has to hold in both directions. Frames 52 and 68 lie equally far from
// the turn at frame 60, so `c` has the same value at both; 0.75 + 0.125 s falls between two
// frames, hence the wider tolerance.
TEST_F(SequenceTest, NestedSequencesKeepTheirTiming) {
  auto inner = Tweens::Sequence().AppendInterval(0.25f).Append(TweenOf(c, 1, 0.25f));
  Tweens::Sequence().Append(TweenOf(a, 1, 0.5f)).Append(inner).SetLoops(2, LoopType::Yoyo);
  StepTo(30);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(c, 0);
  StepTo(52);  // 0.5 + 0.25 + half of 0.25
  EXPECT_NEAR(c, 0.5f, 0.05f);
  StepTo(68);
  EXPECT_NEAR(c, 0.5f, 0.05f);  // on the way back
  StepTo(120);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(c, 0);
}

TEST_F(SequenceTest, CompleteRunsEverythingLeftOnceAndKillStopsAtOnce) {
  int called = 0, completed = 0;
  auto seq = Tweens::Sequence()
                 .Append(TweenOf(a, 1, 0.5f))
                 .AppendCallback([&] { ++called; })
                 .Append(TweenOf(b, 1, 0.5f))
                 .OnComplete([&] { ++completed; });
  StepTo(15);
  // At 0.25 s `b` has not started and the callback has not run. Completing has to carry out both,
  // not just finish the current child.
  seq.Complete();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(seq.IsActive());

  auto second = Tweens::Sequence().Append(TweenOf(c, 1, 1)).SetId("seq");
  StepTo(45);
  // Returns the number of tweens or sequences picked by the id.
  EXPECT_EQ(Tweens::Kill("seq"), 1);
  float stopped = c;
  StepTo(90);
  EXPECT_EQ(c, stopped);
  EXPECT_FALSE(second.IsActive());
}

TEST_F(SequenceTest, RewindPutsChildrenBackAtTheirStartValues) {
  auto seq =
      Tweens::Sequence().Append(TweenOf(a, 1, 0.5f)).Append(TweenOf(b, 1, 0.4f).SetDelay(0.1f));
  StepTo(45);
  ASSERT_LT(b, 6);
  seq.Rewind();  // b goes back through its own delay too
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 7);
  EXPECT_FALSE(seq.IsPlaying());
  // Rewinding leaves the sequence paused, so it needs Play(). Fifteen frames later `a` is halfway
  // again.
  seq.Play();
  StepTo(60);
  EXPECT_NEAR(a, 0.5f, 1e-3f);
}

// Kill and SetDelay on the child are each refused with a warning. Pausing or killing the sequence
// shows through the child's handle.
TEST_F(SequenceTest, ATweenInsideIsControlledThroughItsSequenceOnly) {
  LogCapture log;
  auto child = TweenOf(a, 1, 1);
  auto seq = Tweens::Sequence().Append(child);
  child.Kill();
  child.SetDelay(2);
  EXPECT_TRUE(child.IsActive());
  EXPECT_EQ(log.Count("is inside a sequence", LogLevel::Warning), 2) << log.Joined();
  seq.Pause();
  EXPECT_FALSE(child.IsPlaying());
  seq.Kill();
  EXPECT_FALSE(child.IsActive());
}

TEST_F(SequenceTest, TweensThatRanOrSequencesThatStartedCannotBeAdded) {
  LogCapture log;
  auto ran = TweenOf(a, 1, 1);
  auto seq = Tweens::Sequence().Append(TweenOf(c, 1, 1));
  // A single frame is enough to count as started, both for the loose tween and for the sequence.
  engine->Step();
  seq.Append(TweenOf(b, 1, 1));
  Tweens::Sequence().Append(ran);
  EXPECT_EQ(log.Count("Cannot add", LogLevel::Warning), 2) << log.Joined();
  EXPECT_TRUE(ran.IsPlaying());  // refused tweens run on their own
  // The refused tween of `b` was created after frame 1, so its second ends at frame 61, one frame
  // after the others.
  StepTo(61);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(c, 1);
}

TEST_F(SequenceTest, ADestroyedTargetOfAChildEndsTheSequenceSilently) {
  LogCapture log;
  int completed = 0;
  auto seq = Tweens::Sequence()
                 .Append(TweenOf(a, 1, 0.5f))
                 .Append(Tweens::Scale(owner->transform(), 2, 0.5f))
                 .OnComplete([&] { ++completed; });
  StepTo(10);
  // Destroyed at frame 10, while `a` is running and before the scale tween has had its turn.
  Destroy(owner);
  StepTo(60);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(log.Lines().empty()) << log.Joined();
}

TEST_F(SequenceTest, AThrowingCallbackEndsItsSequenceWithOneLogLine) {
  LogCapture log;
  auto seq = Tweens::Sequence()
                 .AppendInterval(0.1f)
                 .AppendCallback([] { throw std::runtime_error("no door"); })
                 .Append(TweenOf(a, 1, 0.5f))
                 .SetId("intro");
  // An unrelated tween in the same frames, to show that the exception stays within its own
  // sequence.
  auto other = TweenOf(c, 1, 1);
  StepTo(60);
  EXPECT_FALSE(seq.IsActive());
  // The callback threw at 0.1 s, so the tween placed after it must not start.
  EXPECT_EQ(a, 0);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(log.Lines().size(), 1u) << log.Joined();
  EXPECT_EQ(log.Count("Exception in sequence 'intro': no door", LogLevel::Error), 1);
}
