/*
 * Steps a headless engine frame by frame and compares what tweens place with values worked out by
 * hand. A frame is a sixtieth of a second, so 30 frames are half a second, and the frame counts
 * below follow from the durations. The tweens write to floats held by the fixture or the test, so
 * one that outlives its float has to be killed first. Besides timing, loops and callbacks, the
 * tests cover handles whose tween, target or engine is gone, and check that a float tweened in
 * place gives exactly what a getter and a setter give.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log/Log.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "tests/platform/tween/TweenTestSupport.hpp"

TEST_F(TweenTest, RunsOnGameTimeWithTheDefaultEaseAndLandsExactlyOnItsEnd) {
  int completed = 0;
  auto tween = Tweens::To(&value, 2.0f, 1.0f).OnComplete([&] { ++completed; });
  engine->StepFrames(30);
  // Halfway through, OutQuad gives 1 - 0.5 * 0.5 = 0.75, so the value is about 1.5.
  EXPECT_NEAR(value, 2 * EaseValue(Ease::OutQuad, 0.5f), 1e-4f);
  EXPECT_TRUE(tween.IsPlaying());
  engine->StepFrames(30);
  // Compared exactly: the last frame has to place the end itself, not a sum that comes close to
  // it.
  EXPECT_EQ(value, 2.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, TweensOfEveryValueKindThroughGetterAndSetter) {
  Vector2 v2{0, 0};
  Vector3 v3{1, 1, 1};
  Color color = Color::Black();
  Tweens::To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2{4, -4}, 0.5f)
      .SetEase(Ease::Linear);
  Tweens::To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3{3, 5, 7}, 0.5f)
      .SetEase(Ease::Linear);
  Tweens::To([&] { return color; }, [&](Color c) { color = c; }, Color{1, 0.5f, 0, 0}, 0.5f)
      .SetEase(Ease::Linear);
  engine->StepFrames(15);
  // Halfway at frame 15 of 30: x goes from 0 to 4, z from 1 to 7, green from 0 to 0.5, and alpha
  // from 1 down to 0.
  EXPECT_NEAR(v2.x, 2, 1e-3f);
  EXPECT_NEAR(v3.z, 4, 1e-3f);
  EXPECT_NEAR(color.g, 0.25f, 1e-3f);
  EXPECT_NEAR(color.a, 0.5f, 1e-3f);
  engine->StepFrames(15);
  EXPECT_EQ(v2, (Vector2{4, -4}));
  EXPECT_EQ(v3, (Vector3{3, 5, 7}));
  EXPECT_EQ(color, (Color{1, 0.5f, 0, 0}));
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenTheDelayIsOver) {
  Linear(10, 1).SetDelay(0.5f);
  int updates = 0;
  float placed = 3;
  // From puts 0 in place at once and makes the current 3 the end.
  Tweens::To(&placed, 0, 1).From().SetDelay(0.5f).OnUpdate([&] { ++updates; });
  engine->StepFrames(10);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(placed, 0);  // a "from" value waits out the delay where it was placed
  EXPECT_EQ(updates, 0);
  value = 4;  // changed during the delay: the tween starts from here
  // Ten of the 30 delay frames are over, so 20 finish the delay and 30 run half the tween: 4 + (10
  // - 4) / 2 = 7.
  engine->StepFrames(20 + 30);
  EXPECT_NEAR(value, 7, 1e-3f);
  engine->StepFrames(30);
  EXPECT_EQ(value, 10);
}

TEST_F(TweenTest, YoyoLoopsGoThereAndBackAndCompleteOnceAtTheVeryEnd) {
  int completed = 0;
  std::vector<float> seen;
  // Four loops of 30 frames fill the 120 below. Sampling every 15 frames catches the middle and
  // the end of each loop, and an even number of yoyo loops ends back at 0.
  auto tween = Linear(1, 0.5f).SetLoops(4, LoopType::Yoyo).OnComplete([&] { ++completed; });
  for (int frame = 1; frame <= 120; ++frame) {
    engine->Step();
    if (frame % 15 == 0) seen.push_back(value);
  }
  std::vector<float> expected = {0.5f, 1, 0.5f, 0, 0.5f, 1, 0.5f, 0};
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-3f) << i;
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, RestartLoopsJumpBackToTheStart) {
  int completed = 0;
  Linear(1, 0.5f).SetLoops(3).OnComplete([&] { ++completed; });
  // Frame 29 of 30 gives about 0.97, and two frames later the second loop stands at about 0.03.
  // The samples lie on either side of the jump, not on it.
  engine->StepFrames(29);
  EXPECT_GT(value, 0.9f);
  engine->StepFrames(2);
  EXPECT_LT(value, 0.1f);
  // Frame 45 is the middle of the second loop.
  engine->StepFrames(14);
  EXPECT_NEAR(value, 0.5f, 1e-3f);
  // Frame 90 ends the third and last loop, which stays at its end instead of jumping back.
  engine->StepFrames(45);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
  int completed = 0;
  auto tween = Linear(1, 0.25f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; });
  // Ten seconds are 40 loops of a quarter second, with no end reached.
  engine->StepFrames(600);
  EXPECT_TRUE(tween.IsPlaying());
  EXPECT_GE(value, 0);
  EXPECT_LE(value, 1);
  tween.Kill();
  EXPECT_FALSE(tween.IsActive());
  // Kill ends a tween without completing it.
  EXPECT_EQ(completed, 0);
}

// A float tweened in place takes a short path through the frame; a tween through a getter and
// a setter takes the general one. Both must place the same values, bit for bit, whatever the curve,
// loops, delay or direction, from the first frame to past the end.
TEST_F(TweenTest, AFloatTweenedInPlaceMatchesTheGeneralPathFrameByFrame) {
  struct Case {
    int loops;
    LoopType type;
    bool from, relative;
  };
  // The rows mix single, counted and endless loops with both loop types, and try From and
  // SetRelative apart and together.
  const Case cases[] = {{1, LoopType::Restart, false, false},
                        {3, LoopType::Restart, true, false},
                        {3, LoopType::Yoyo, false, true},
                        {-1, LoopType::Yoyo, true, true}};
  for (const Case& c : cases)
    for (int e = 0; e < kEaseCount; ++e) {
      float inPlace = -2, through = -2;
      auto setUp = [&](Tween tween) {
        // The delay takes 6 frames and a loop 21, so even three loops are over by frame 69 and the
        // 80 frames run past the end.
        tween.SetEase(static_cast<Ease>(e)).SetLoops(c.loops, c.type).SetDelay(0.1f).SetId("pair");
        if (c.from) tween.From();
        if (c.relative) tween.SetRelative();
      };
      setUp(Tweens::To(&inPlace, 5.5f, 0.35f));
      setUp(Tweens::To([&] { return through; }, [&](float v) { through = v; }, 5.5f, 0.35f));
      for (int frame = 0; frame < 80; ++frame) {
        engine->Step();
        ASSERT_EQ(inPlace, through) << EaseName(static_cast<Ease>(e)) << ", loops " << c.loops
                                    << ", frame " << frame;
      }
      // The endless pairs would still be running, and both floats go out of scope here, so the
      // tweens must end first.
      Tweens::Kill("pair");
    }
}

// A plain float runs in a lane of its own once under way; whatever reaches it through its handle
// sends it back to its record. Changed midway, it must still place what a tween through a getter
// and a setter places with the same change, frame by frame, and end when that one ends.
TEST_F(TweenTest, AFloatChangedWhileUnderWayMatchesTheGeneralPath) {
  GameObject* holder = GameObject::Create("holder");
  int completed = 0;
  using Change = std::function<void(Tween&)>;
  struct Case {
    const char* name;
    Change atFrame20, atFrame40;
  };
  // Each change is applied to both tweens before the same step. An empty second entry means
  // nothing happens at frame 40.
  const Case cases[] = {
      {"ease", [](Tween& t) { t.SetEase(Ease::InOutBack); }, {}},
      {"loops", [](Tween& t) { t.SetLoops(3, LoopType::Yoyo); }, {}},
      {"delay", [](Tween& t) { t.SetDelay(0.6f); }, {}},
      {"on update", [](Tween& t) { t.OnUpdate([] {}); }, {}},
      {"on complete", [&](Tween& t) { t.OnComplete([&] { ++completed; }); }, {}},
      {"pause and play", [](Tween& t) { t.Pause(); }, [](Tween& t) { t.Play(); }},
      {"rewind and play", [](Tween& t) { t.Rewind(); }, [](Tween& t) { t.Play(); }},
      {"restart", [](Tween& t) { t.Restart(); }, [](Tween& t) { t.Restart(); }},
      {"clock", [](Tween& t) { t.SetUpdate(TweenUpdate::Unscaled); }, {}},
      {"complete", [](Tween& t) { t.Complete(); }, {}},
      {"target destroyed", [&](Tween& t) { t.SetTarget(holder); },
       [&](Tween&) { Destroy(holder); }},
  };
  for (const Case& c : cases) {
    float inPlace = 1, through = 1;
    Tween tweens[] = {
        Tweens::To(&inPlace, 3, 0.5f),
        Tweens::To([&] { return through; }, [&](float v) { through = v; }, 3.0f, 0.5f)};
    // With 6 frames of delay and 30 for each loop, frame 20 falls in the first loop and frame 40
    // in the second. With auto-kill off, the handles stay active past the end, so their state can
    // be compared there too.
    for (Tween& t : tweens) t.SetLoops(2).SetDelay(0.1f).SetAutoKill(false);
    for (int frame = 0; frame < 100; ++frame) {
      const Change& change = frame == 20 ? c.atFrame20 : c.atFrame40;
      // `change` already holds the frame 40 entry on every frame but 20, so the frame number has
      // to be checked before it is called.
      if ((frame == 20 || frame == 40) && change)
        for (Tween& t : tweens) change(t);
      engine->Step();
      ASSERT_EQ(inPlace, through) << c.name << ", frame " << frame;
      ASSERT_EQ(tweens[0].IsActive(), tweens[1].IsActive()) << c.name << ", frame " << frame;
      ASSERT_EQ(tweens[0].IsPlaying(), tweens[1].IsPlaying()) << c.name << ", frame " << frame;
    }
    // The tweens stay alive at their end and refer to floats of this pass, so they are killed
    // before those disappear.
    for (Tween& t : tweens) t.Kill();
  }
  // One for each tween of the "on complete" pair, although each ran two loops.
  EXPECT_EQ(completed, 2);
}

// Ended tweens leave their places; the lane closes up behind them, and every handle still reaches
// its own tween.
TEST_F(TweenTest, KilledFloatsLeaveTheOthersRunningUnderTheirOwnHandles) {
  float v[6] = {};
  std::vector<Tween> tweens;
  for (float& x : v) tweens.push_back(Tweens::To(&x, 1, 1).SetEase(Ease::Linear));
  engine->StepFrames(10);
  // Killing every other one leaves gaps between the tweens that go on.
  for (int k : {0, 2, 4}) tweens[k].Kill();
  float late = 0;
  Tweens::To(&late, 1, 1).SetEase(Ease::Linear);  // listed behind the ended ones
  engine->StepFrames(5);
  tweens[3].Pause();
  engine->StepFrames(15);
  tweens[3].Play();
  tweens[5].Kill();
  engine->StepFrames(15);
  // 45 frames pass in all. The even ones stop at 10, the fourth misses 15 while paused, and the
  // last is killed after 30. The late one starts at 10 and gets 35.
  const float expected[6] = {10, 45, 10, 30, 10, 30};  // frames each has run
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(v[k], expected[k] / 60, 1e-4f) << k;
  EXPECT_NEAR(late, 35.0f / 60, 1e-4f);
  EXPECT_TRUE(tweens[3].IsPlaying());
  EXPECT_FALSE(tweens[5].IsActive());
}

TEST_F(TweenTest, FromPlacesTheGivenValueAtOnceAndEndsAtTheCurrentOne) {
  value = 2;
  Linear(-1, 1).From();
  // Checked before any step: the start value is placed by the call itself. Halfway from -1 to 2 is
  // then 0.5.
  EXPECT_EQ(value, -1);
  engine->StepFrames(30);
  EXPECT_NEAR(value, 0.5f, 1e-3f);
  engine->StepFrames(30);
  EXPECT_EQ(value, 2);
}

TEST_F(TweenTest, RelativeEndsAreChangesFromTheStart) {
  value = 2;
  // The given 3 is added to the start, 2, so the tween ends at 5.
  Linear(3, 1).SetRelative();
  engine->StepFrames(60);
  EXPECT_EQ(value, 5);

  value = 2;
  Linear(3, 1).From().SetRelative();  // from 2 + 3 back to 2
  EXPECT_EQ(value, 5);
  engine->StepFrames(60);
  EXPECT_EQ(value, 2);
}

TEST_F(TweenTest, ScaledTweensStandStillAtTimeScaleZeroUnscaledOnesRunOn) {
  float unscaled = 0;
  Linear(1, 1);
  Tweens::To(&unscaled, 1, 1).SetEase(Ease::Linear).SetUpdate(TweenUpdate::Unscaled);
  // At scale 0 the first tween gets no time, while the unscaled one runs half its second. The next
  // 30 frames end the unscaled one and bring the other to its middle.
  engine->time().SetTimeScale(0);
  engine->StepFrames(30);
  EXPECT_EQ(value, 0);
  EXPECT_NEAR(unscaled, 0.5f, 1e-3f);
  engine->time().SetTimeScale(1);
  engine->StepFrames(30);
  EXPECT_NEAR(value, 0.5f, 1e-3f);
  EXPECT_EQ(unscaled, 1);
}

TEST_F(TweenTest, OnUpdateRunsEachFrameAfterTheValueWasSet) {
  std::vector<float> seen;
  Linear(1, 0.05f).OnUpdate([&] { seen.push_back(value); });
  engine->StepFrames(5);
  // Five frames were stepped, so the two after the end bring no further calls.
  ASSERT_EQ(seen.size(), 3u);  // 0.05 s is three frames
  EXPECT_NEAR(seen[0], 1 / 3.0f, 1e-3f);
  EXPECT_EQ(seen[2], 1);
}

// The frame runs Update, then the tweens, then LateUpdate.
TEST_F(TweenTest, TweensRunBetweenUpdateAndLateUpdate) {
  struct Probe : Behaviour {
    const float* watched = nullptr;
    // -1 lies outside the tween's range, so a callback that never ran would show.
    float inUpdate = -1, inLateUpdate = -1;
    void Update() override { inUpdate = *watched; }
    void LateUpdate() override { inLateUpdate = *watched; }
  };
  auto* probe = owner->AddComponent<Probe>();
  probe->watched = &value;
  Linear(1, 0.5f);
  engine->Step();
  // Update still sees the start value in the very frame in which LateUpdate sees the first of 30
  // steps, 1/30.
  EXPECT_EQ(probe->inUpdate, 0);
  EXPECT_NEAR(probe->inLateUpdate, 1 / 30.0f, 1e-4f);
}

TEST_F(TweenTest, AStaleHandleReportsInactiveAndLeavesTheRecordsNextTweenAlone) {
  auto first = Linear(1, 0.1f);
  // 0.1 seconds are six frames, so after seven the tween has ended and its handle is stale.
  engine->StepFrames(7);
  ASSERT_FALSE(first.IsActive());
  float other = 0;
  auto second = Tweens::To(&other, 1, 1).SetEase(Ease::Linear);  // may reuse the record
  // If a stale handle reached whatever tween now uses the record, these calls would end, jump,
  // pause or rename the second one.
  first.Kill();
  first.Complete();
  first.Restart();
  first.Pause();
  first.SetLoops(5).SetDelay(3).SetId("first");
  EXPECT_FALSE(first.IsActive());
  EXPECT_FALSE(first.IsPlaying());
  EXPECT_TRUE(second.IsPlaying());
  EXPECT_FALSE(Tweens::IsTweening("first"));
  // Exactly half after 30 frames: none of the calls above cost the second tween any time or
  // changed its pace.
  engine->StepFrames(30);
  EXPECT_NEAR(other, 0.5f, 1e-3f);

  Tween never;  // a default handle names nothing
  EXPECT_FALSE(never.IsActive());
  never.Kill();
}

TEST_F(TweenTest, HandlesOutlivingTheirEngineDoNothing) {
  auto tween = Linear(1, 1);
  // The handle outlives the engine. The calls that follow have no result to check; the test passes
  // if they return quietly.
  engine.reset();
  EXPECT_FALSE(tween.IsActive());
  tween.Kill();
  tween.SetEase(Ease::InQuad);
}

TEST_F(TweenTest, AutoKillOffKeepsTheTweenAtItsEndForARestart) {
  int completed = 0;
  auto tween = Linear(1, 0.5f).SetAutoKill(false).OnComplete([&] { ++completed; });
  // Ten frames past the end, the value still rests there and the handle still works.
  engine->StepFrames(40);
  EXPECT_EQ(value, 1);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_FALSE(tween.IsPlaying());
  tween.Play();  // at its end: nothing to play
  EXPECT_FALSE(tween.IsPlaying());
  tween.Restart();
  // Restart puts the start value back at once, before the next step.
  EXPECT_EQ(value, 0);
  engine->StepFrames(15);
  EXPECT_NEAR(value, 0.5f, 1e-3f);
  engine->StepFrames(15);
  // The restarted run completes like the first, so the callback comes once for each run.
  EXPECT_EQ(completed, 2);
  tween.Kill();
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweenWithoutTouchingItOrLogging) {
  LogCapture log;
  auto* sprite = owner->AddComponent<SpriteRenderer>();
  int calls = 0;
  auto fade = Tweens::Fade(*sprite, 0, 1).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
  auto own = Linear(1, 1).OnUpdate([&] { ++calls; });
  engine->StepFrames(10);
  // OnUpdate has been counting for ten frames. From here on the count must stay at 0, whether the
  // call is an update, a completion or a kill.
  calls = 0;
  float before = value;
  Destroy(owner);
  EXPECT_EQ(Tweens::Complete(owner), 1);  // picked, but its target is gone: it ends untouched
  engine->StepFrames(3);
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FALSE(own.IsActive());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(value, before);
  EXPECT_TRUE(log.Lines().empty()) << log.Joined();
}

TEST_F(TweenTest, AThrowingSetterOrCallbackIsLoggedOnceAndOnlyItsTweenEnds) {
  struct Case {
    const char* name;
    std::function<Tween(float&)> start;
  } cases[] = {
      {"setter",
       [](float& v) {
         return Tweens::To([&v] { return v; },
                           [&v](float x) {
                             // The throw comes before the assignment, so the value stays at the
                             // last one accepted.
                             if (x > 0.5f) throw std::runtime_error("boom");
                             v = x;
                           },
                           1.0f, 1.0f);
       }},
      {"callback",
       [](float& v) {
         return Tweens::To(&v, 1, 1).OnUpdate([&v] {
           if (v > 0.5f) throw std::runtime_error("boom");
         });
       }},
  };
  for (auto& c : cases) {
    LogCapture log;
    float bad = 0, good = 0;
    // The id and the target's name are what the logged message quotes, as 'bad' and 'Logo'.
    auto failing = c.start(bad).SetId("bad").SetTarget(owner);
    auto other = Tweens::To(&good, 1, 1);
    // With the default OutQuad, 0.5 is passed at frame 18, where 1 - 0.7 * 0.7 = 0.51. The
    // remaining 42 frames would repeat the message if the tween were not ended, and they let the
    // other one finish.
    engine->StepFrames(60);
    EXPECT_FALSE(failing.IsActive()) << c.name;
    EXPECT_EQ(good, 1) << c.name;
    EXPECT_EQ(log.Lines().size(), 1u) << c.name << "\n" << log.Joined();
    EXPECT_EQ(log.Count("Exception in tween 'bad' on 'Logo': boom", LogLevel::Error), 1) << c.name;
  }
}
