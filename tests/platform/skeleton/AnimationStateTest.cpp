/*
 * Checks how AnimationState plays named animations on numbered tracks and writes the result into
 * the bones of a small arm skeleton. Update moves the entries on in time, starts queued ones and
 * Apply then poses the bones, higher tracks over lower ones. The expected numbers rest on two
 * animations: "raise" turns the upper bone evenly from 0 to 90 degrees in one second, and "step"
 * holds 10 degrees until second 1, then jumps to 50, while it sets the lower bone's x to 3.
 */
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/log/Log.hpp"
#include "platform/skeleton/AnimationState.hpp"
#include "platform/skeleton/Skeleton.hpp"
#include "tests/platform/skeleton/SkeletonFixture.hpp"

using ::testing::ElementsAre;

class AnimationStateTest : public ::testing::Test {
 protected:
  // Advances by `seconds` and poses the skeleton.
  void Play(float seconds) {
    // Time moves first, so the pose belongs to the end of the step. With the calls swapped, the
    // bones would lag one step behind the entries.
    state.Update(seconds);
    state.Apply(skeleton);
  }
  std::string Current(int track = 0) const {
    auto entry = state.GetCurrent(track);
    return entry ? entry->animationName() : "(none)";
  }

  // Declared before the skeleton and the state, since both are built from it.
  std::shared_ptr<const SkeletonData> data = SkeletonFromText(kArmJson);
  Skeleton skeleton{data};
  AnimationState state{data};
  // References into the fixture's own skeleton, so the tests read each new pose without looking
  // the bones up again.
  Bone& upper = *skeleton.FindBone("upper");
  Bone& lower = *skeleton.FindBone("lower");
};

TEST_F(AnimationStateTest, SetPosesTheBonesAtTheEntrysTime) {
  auto entry = state.SetAnimation(0, "raise", false);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->animationName(), "raise");
  EXPECT_EQ(entry->trackIndex(), 0);
  EXPECT_FALSE(entry->loop);
  EXPECT_EQ(state.GetCurrent(0), entry);

  Play(0.25f);
  EXPECT_FLOAT_EQ(entry->trackTime(), 0.25f);
  // A quarter of the way to 90 degrees.
  EXPECT_FLOAT_EQ(upper.rotation, 22.5f);
  Play(5);  // a finished entry holds its last pose
  EXPECT_FLOAT_EQ(upper.rotation, 90);
  // The animation time stops at the length of "raise", one second, although 5.25 seconds have been
  // played.
  EXPECT_FLOAT_EQ(entry->animationTime(), 1);
  EXPECT_EQ(Current(), "raise");

  // A stepped key holds until the next one; setting again starts over and drops the old entry.
  auto step = state.SetAnimation(0, "step", false);
  // Just short of the key at 1 s, so the first value still holds; the next 0.01 s reaches it.
  // Stepped values are not blended, hence the exact comparisons.
  Play(0.99f);
  EXPECT_EQ(upper.rotation, 10);
  EXPECT_EQ(lower.x, 3);
  Play(0.01f);
  EXPECT_EQ(upper.rotation, 50);
  EXPECT_EQ(state.GetCurrent(0), step);
}

TEST_F(AnimationStateTest, AQueuedEntryStartsItsDelayAfterTheOneBeforeEnds) {
  state.SetAnimation(0, "raise", false);
  // Due at 1 + 0.5 = 1.5 s. At 1.2 s "raise" is over but still holds its pose; at 1.6 s "step" has
  // been running for 0.1 s, so the overshoot is not lost.
  auto queued = state.AddAnimation(0, "step", false, 0.5f);
  ASSERT_TRUE(queued);
  Play(1.2f);
  EXPECT_EQ(Current(), "raise");
  EXPECT_FLOAT_EQ(upper.rotation, 90);
  Play(0.4f);
  EXPECT_EQ(Current(), "step");
  EXPECT_NEAR(queued->trackTime(), 0.1f, 1e-5f);
  EXPECT_EQ(upper.rotation, 10);
}

TEST_F(AnimationStateTest, BehindALoopTheQueuedEntryWaitsForTheEndOfThePlayingLoop) {
  state.SetAnimation(0, "raise", true);
  Play(1.5f);
  // Queued at 1.5 s, in the middle of the second loop, which ends at 2. At 1.9 s the loop still
  // plays; at 2.1 s the new entry is 0.1 s in.
  auto queued = state.AddAnimation(0, "step", false, 0);
  Play(0.4f);
  EXPECT_EQ(Current(), "raise");
  Play(0.2f);
  EXPECT_EQ(Current(), "step");
  EXPECT_NEAR(queued->trackTime(), 0.1f, 1e-5f);
}

TEST_F(AnimationStateTest, QueuedOnAnEmptyTrackAnEntryWaitsItsDelayUnapplied) {
  auto entry = state.AddAnimation(1, "step", false, 0.5f);
  ASSERT_TRUE(entry);
  // The entry is already current while it waits, yet it neither moves its time nor touches the
  // bones until 0.5 s have passed.
  EXPECT_EQ(state.GetCurrent(1), entry);
  Play(0.3f);
  EXPECT_EQ(upper.rotation, 0);
  EXPECT_EQ(entry->trackTime(), 0);
  Play(0.3f);
  EXPECT_EQ(upper.rotation, 10);
  EXPECT_NEAR(entry->trackTime(), 0.1f, 1e-5f);
}

TEST_F(AnimationStateTest, ALoopWrapsItsTimeAndCompletesOncePerLoop) {
  auto looping = state.SetAnimation(0, "raise", true);
  int loops = 0;
  looping->Complete.Subscribe([&](TrackEntry& e) {
    EXPECT_EQ(&e, looping.get());
    ++loops;
  });
  // Ten steps make 2.5 s, which crosses the ends at 1 and 2 and leaves the loop halfway, at 45
  // degrees.
  for (int i = 0; i < 10; ++i) Play(0.25f);
  EXPECT_EQ(loops, 2);
  EXPECT_FLOAT_EQ(looping->trackTime(), 2.5f);
  EXPECT_FLOAT_EQ(looping->animationTime(), 0.5f);
  EXPECT_FLOAT_EQ(upper.rotation, 45);
  Play(2);  // one long frame crossing two ends
  // From 2.5 to 4.5 s the ends at 3 and 4 are crossed in one step, and both are reported.
  EXPECT_EQ(loops, 4);

  auto once = state.SetAnimation(1, "fade", false);
  int ends = 0;
  once->Complete.Subscribe([&](TrackEntry&) { ++ends; });
  Play(1.9f);
  EXPECT_EQ(ends, 0);
  // Passes the end between 1.9 and 2.1 s. The 10 s after it must not report a second end, as the
  // entry does not loop.
  Play(0.2f);
  Play(10);
  EXPECT_EQ(ends, 1);

  auto still = state.SetAnimation(2, "still", true);
  int stillEnds = 0;
  still->Complete.Subscribe([&](TrackEntry&) { ++stillEnds; });
  Play(0.1f);
  Play(0.1f);
  // Though set to loop, "still" reports one end over two frames, not one per frame.
  EXPECT_EQ(stillEnds, 1);
  EXPECT_EQ(lower.scaleX, 2);
}

TEST_F(AnimationStateTest, ACompleteHandlerMaySetTheNextAnimation) {
  auto entry = state.SetAnimation(0, "raise", false);
  entry->Complete.Subscribe([&](TrackEntry&) { state.SetAnimation(0, "step", false); });
  // Reaches the end of "raise" exactly. The handler replaces the entry during its own event, and
  // the same call already poses the first key of "step".
  Play(1);
  EXPECT_EQ(Current(), "step");
  EXPECT_EQ(upper.rotation, 10);
}

TEST_F(AnimationStateTest, ClearingEmptiesTracksAndKeepsThePose) {
  state.SetAnimation(0, "raise", false);
  state.SetAnimation(1, "step", false);
  // Waits behind "step", so clearing the track has to drop the queue as well as the current entry.
  state.AddAnimation(1, "raise", false, 0);
  Play(0.5f);
  ASSERT_EQ(lower.x, 3);

  state.ClearTrack(1);
  EXPECT_EQ(Current(1), "(none)");
  EXPECT_EQ(Current(0), "raise");
  Play(5);  // nothing queued on track 1 takes over
  EXPECT_EQ(Current(1), "(none)");
  EXPECT_EQ(lower.x, 3);
  EXPECT_FLOAT_EQ(upper.rotation, 90);

  state.ClearTracks();
  EXPECT_EQ(Current(0), "(none)");
  // Set by hand: with no entry left on any track, nothing may overwrite it.
  upper.rotation = 33;
  Play(1);
  EXPECT_EQ(upper.rotation, 33);
  EXPECT_EQ(lower.x, 3);
}

TEST_F(AnimationStateTest, AHigherTrackOverridesOnlyTheBonesItKeys) {
  // Track 1 is filled before track 0, which shows that the track number decides and not the order
  // of the calls. Applied the other way round, "step" would leave the upper bone at 10.
  state.SetAnimation(1, "raise", false);
  state.SetAnimation(0, "step", false);
  Play(0.5f);
  EXPECT_FLOAT_EQ(upper.rotation, 45);  // track 1
  EXPECT_EQ(lower.x, 3);                // track 0, which track 1 does not key
}

TEST_F(AnimationStateTest, TimeScaleSpeedsEveryTrack) {
  state.timeScale = 2;
  auto entry = state.SetAnimation(0, "raise", false);
  Play(0.25f);
  // 0.25 s at double speed is 0.5 s on the track, half of the way to 90 degrees.
  EXPECT_FLOAT_EQ(entry->trackTime(), 0.5f);
  EXPECT_FLOAT_EQ(upper.rotation, 45);
}

TEST_F(AnimationStateTest, AnUnknownAnimationOrTrackIsOneLineAndLeavesTheTrack) {
  state.SetAnimation(0, "raise", false);
  LogCapture log;
  EXPECT_FALSE(state.SetAnimation(0, "jump", true));
  EXPECT_FALSE(state.AddAnimation(0, "jump", true, 0));
  EXPECT_FALSE(state.SetAnimation(-1, "raise", true));
  // The limit itself is the first number out of range: 32 is refused, 31 is the last valid track.
  EXPECT_FALSE(state.SetAnimation(AnimationState::kMaxTracks, "raise", true));
  std::vector<std::string> lines;
  for (const LogLine& line : log.Lines()) lines.push_back(line.text);
  EXPECT_THAT(lines, ElementsAre("Test: no animation \"jump\" to play on track 0",
                                 "Test: no animation \"jump\" to play on track 0",
                                 "Test: expected a track from 0 to 31, got -1",
                                 "Test: expected a track from 0 to 31, got 32"));
  // Four refused calls have not disturbed the entry that was playing.
  EXPECT_EQ(Current(), "raise");
  EXPECT_EQ(state.GetCurrent(-1), nullptr);
}
