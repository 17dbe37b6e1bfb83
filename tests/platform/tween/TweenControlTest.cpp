// Kill, complete, rewind, restart, pause and play, by handle, by id and by target.

#include <gtest/gtest.h>

#include "tests/platform/tween/TweenTestSupport.hpp"

namespace {

// How a test picks the tween: through its handle, its id, or the object it is bound to.
enum class By { Handle, Id, Target };

// Each parameterised test runs once for every way of picking. It starts with the tween and the
// bystander both halfway, and has to affect the first without disturbing the second.
class TweenControlTest : public TweenTest, public ::testing::WithParamInterface<By> {
 protected:
  int completed = 0, killed = 0;
  // The callbacks capture `this` and count on the members above, which are declared first and so
  // are already initialised.
  Tween tween =
      Linear(1, 1).SetId("spin").OnComplete([this] { ++completed; }).OnKill([this] { ++killed; });
  float bystander = 0;  // tweened alongside with neither the id nor the target

  // Thirty frames of a one-second linear tween leave both values at 0.5.
  TweenControlTest() {
    Tweens::To(&bystander, 1, 1).SetEase(Ease::Linear).SetId("other");
    engine->StepFrames(30);
  }

  // Runs the operation the way the test is parameterised; picking by id or target finds one.
  template <typename OnHandle, typename OnSelector>
  void Control(OnHandle onHandle, OnSelector onSelector) {
    switch (GetParam()) {
      case By::Handle:
        onHandle(tween);
        break;
      case By::Id:
        // A count of 1 also shows that the bystander was not picked.
        EXPECT_EQ(onSelector("spin"), 1);
        break;
      case By::Target:
        EXPECT_EQ(onSelector(owner), 1);
        break;
    }
  }
};

// Gives each test instance a readable suffix in place of a number. GoogleTest accepts only
// letters, digits and underscores here.
std::string Name(const ::testing::TestParamInfo<By>& info) {
  switch (info.param) {
    case By::Handle:
      return "ByHandle";
    case By::Id:
      return "ById";
    case By::Target:
      return "ByTarget";
  }
  return "";
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Ways, TweenControlTest, ::testing::Values(By::Handle, By::Id, By::Target),
                         Name);

TEST_P(TweenControlTest, KillLeavesTheValueWhereItIsAndRunsOnlyOnKill) {
  Control([](Tween& t) { t.Kill(); }, [](const TweenSelector& w) { return Tweens::Kill(w); });
  EXPECT_FALSE(tween.IsActive());
  // Enough frames for the bystander to finish, while the killed tween's value must stay at 0.5.
  engine->StepFrames(60);
  EXPECT_NEAR(value, 0.5f, 1e-3f);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(killed, 1);
  EXPECT_EQ(bystander, 1);
}

// Passing true finishes the tween first: the value jumps to the end, OnComplete runs, and then
// OnKill. No frame is stepped, so the bystander is still at 0.5.
TEST_P(TweenControlTest, KillWithCompleteAndCompleteJumpToTheEndAndCompleteOnce) {
  Control([](Tween& t) { t.Kill(true); },
          [](const TweenSelector& w) { return Tweens::Kill(w, true); });
  EXPECT_EQ(value, 1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(killed, 1);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_NEAR(bystander, 0.5f, 1e-3f);
}

TEST_P(TweenControlTest, CompleteJumpsToTheEndAndCompletesOnce) {
  Control([](Tween& t) { t.Complete(); },
          [](const TweenSelector& w) { return Tweens::Complete(w); });
  EXPECT_EQ(value, 1);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(tween.IsActive());
  // Looks up by id, so a finished tween must no longer be found under "spin".
  EXPECT_FALSE(Tweens::IsTweening("spin"));
  EXPECT_TRUE(Tweens::IsTweening("other"));
}

TEST_P(TweenControlTest, RewindGoesBackToTheStartAndWaits) {
  Control([](Tween& t) { t.Rewind(); }, [](const TweenSelector& w) { return Tweens::Rewind(w); });
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_FALSE(tween.IsPlaying());
  // Time passes without the value moving, which shows that the rewound tween really waits for
  // Play().
  engine->StepFrames(30);
  EXPECT_EQ(value, 0);
  tween.Play();
  engine->StepFrames(30);
  EXPECT_NEAR(value, 0.5f, 1e-3f);
}

TEST_P(TweenControlTest, RestartPlaysAgainFromTheStart) {
  Control([](Tween& t) { t.Restart(); }, [](const TweenSelector& w) { return Tweens::Restart(w); });
  EXPECT_EQ(value, 0);
  engine->StepFrames(30);
  EXPECT_NEAR(value, 0.5f, 1e-3f);
  engine->StepFrames(30);
  EXPECT_EQ(value, 1);
  // One completion, because the first run was cut off halfway and did not finish.
  EXPECT_EQ(completed, 1);
}

// The pause lasts 30 frames that must not count: after 15 more the tween is at 0.75, not at its
// end.
TEST_P(TweenControlTest, PauseHoldsAndPlayResumes) {
  Control([](Tween& t) { t.Pause(); }, [](const TweenSelector& w) { return Tweens::Pause(w); });
  EXPECT_FALSE(tween.IsPlaying());
  engine->StepFrames(30);
  EXPECT_NEAR(value, 0.5f, 1e-3f);
  EXPECT_EQ(bystander, 1);
  Control([](Tween& t) { t.Play(); }, [](const TweenSelector& w) { return Tweens::Play(w); });
  engine->StepFrames(15);
  EXPECT_NEAR(value, 0.75f, 1e-3f);
}

TEST_F(TweenTest, SelectorsPickNothingForAnUnknownIdAnEmptyIdOrANullTarget) {
  Linear(1, 1);  // no id
  // Typed as an object pointer so that the call picks by target rather than by id.
  const Object* none = nullptr;
  EXPECT_EQ(Tweens::Kill("nope"), 0);
  // An empty id must not match the tween that was given no id.
  EXPECT_EQ(Tweens::Kill(""), 0);
  EXPECT_EQ(Tweens::Kill(none), 0);
  // Also proves that the three Kill calls above left the tween in place.
  EXPECT_EQ(Tweens::Pause(owner), 1);
}
