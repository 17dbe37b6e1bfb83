/*
 * Scenery components are put on small objects, run in a headless world and checked by what they
 * leave behind: scales, positions, colours, active children, started clips or logged errors. A
 * test writes its JSON through `Make`, which loads and instantiates it, then steps the engine and
 * reads the component's state. Objects made earlier in a test stay in the world and keep running
 * through its later steps. The skeleton tests add a small animated arm on top of this, while the
 * camera test builds its own engine for every screen size.
 */
#include <gmock/gmock.h>

#include "core/LevelManager.hpp"
#include "levels/VfxManager.hpp"
#include "levels/scenery/CameraMatch.hpp"
#include "levels/scenery/LineColorChange.hpp"
#include "levels/scenery/MaskManager.hpp"
#include "levels/scenery/Motion.hpp"
#include "levels/scenery/Skeletons.hpp"
#include "levels/scenery/Triggers.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/content/Resources.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/runtime/Random.hpp"
#include "platform/runtime/World.hpp"
#include "platform/services/PlatformServices.hpp"
#include "tests/levels/LevelWorld.hpp"

using ::testing::ElementsAre;

class SceneryTest : public LevelWorld {
 protected:
  // An object with `component` on it, from a one-object template written for the test.
  GameObject* Make(const std::string& components, const std::string& children = "[]") {
    // Both arguments are spliced into the JSON as they are, so each must be a complete array. The
    // instance is called "Thing(Clone)", the name the logged errors carry.
    Write("Scenery.json", R"({ "name": "Thing", "components": )" + components + R"(, "children": )" +
                              children + " }");
    // Every call writes the same path, so a template kept from an earlier `Make` has to be dropped
    // before loading, or a second call in one test could get the first one's components.
    engine->content().UnloadUnused();
    GameObject* made = Instantiate(Resources::Load<Template>("Scenery"));
    EXPECT_NE(made, nullptr);
    return made;
  }
};

TEST_F(SceneryTest, ScaleFunctionSetsAtOnceOrTweensAfterItsDelay) {
  GameObject* at_once = Make(R"([ { "type": "ScaleFunction", "from": [1, 1, 1], "to": [2, 2, 1],
                                   "duration": 5, "delay": 5 } ])");
  at_once->GetComponent<ScaleFunction>()->Scale();
  EXPECT_EQ(at_once->transform().localScale(), Vector3(2, 2, 1)) << "duration and delay ignored";
  at_once->GetComponent<ScaleFunction>()->Rewind();
  EXPECT_EQ(at_once->transform().localScale(), Vector3(1, 1, 1));

  // Timeline: 0.45 s is still inside the 0.5 s delay; 1.05 s is about 0.55 s into the one-second
  // tween, where the loose bound of 1.1 ties the test to no particular easing; 1.55 s is past the
  // end at 1.5 s, so the scale must be exactly the target.
  GameObject* tweened = Make(R"([ { "type": "ScaleFunction", "to": [3, 3, 1], "isAnimation": true,
                                   "duration": 1, "delay": 0.5 } ])");
  tweened->GetComponent<ScaleFunction>()->Scale();
  engine->StepSeconds(0.45);
  EXPECT_EQ(tweened->transform().localScale(), Vector3(1, 1, 1));
  engine->StepSeconds(0.6);
  EXPECT_GT(tweened->transform().localScale().x, 1.1f);
  engine->StepSeconds(0.5);
  EXPECT_EQ(tweened->transform().localScale(), Vector3(3, 3, 1));
}

TEST_F(SceneryTest, MoveAndFadeTweenToTheirTargets) {
  GameObject* thing = Make(R"([ { "type": "SpriteRenderer" }, { "type": "MoveFunction", "target": [2.5, -1],
                                 "duration": 0.5 }, { "type": "FadeFunction", "duration": 0.25 } ])");
  // The start depth of 3 is there to be lost: the target gives only x and y, and the move still
  // ends at z 0.
  thing->transform().SetPosition({0, 0, 3});
  thing->GetComponent<MoveFunction>()->Move();
  thing->GetComponent<FadeFunction>()->Fade(0.2f);
  engine->StepSeconds(0.6);
  EXPECT_EQ(thing->transform().position(), Vector3(2.5f, -1, 0));
  EXPECT_FLOAT_EQ(thing->GetComponent<SpriteRenderer>()->color.a, 0.2f);

  // This object has no SpriteRenderer. The error is logged inside the `Fade` call itself, so no
  // frame is stepped before counting.
  LogCapture log;
  Make(R"([ { "type": "FadeFunction" } ])")->GetComponent<FadeFunction>()->Fade(0);
  EXPECT_EQ(log.Count("FadeFunction.Fade: the object has no sprite to fade", LogLevel::Error), 1);
}

TEST_F(SceneryTest, RotateTurnsAboutTheVerticalAxisAndKeepsTheOtherAngles) {
  GameObject* coin = Make(R"([ { "type": "Rotate" } ])");
  coin->transform().SetEulerAngles({30, 0, 10});
  engine->StepSeconds(0.5);
  Vector3 angles = coin->GetComponent<Rotate>()->angle;
  EXPECT_NEAR(angles.x, 30, 1e-3);
  // Half a second at 100 degrees a second gives 50; the tolerance of 1.7 allows one frame more or
  // less, 100 / 60 = 1.67 degrees.
  EXPECT_NEAR(angles.y, 50, 1.7) << "100 degrees a second";
  EXPECT_NEAR(angles.z, 10, 1e-3);
}

TEST_F(SceneryTest, MouseEventPlaySoundAndSequenceActive) {
  WriteSoundTable();
  // The 2 by 2 collider lies around the origin, so a tap at (0, 0) hits it. `delay` has entries
  // for children 0 and 1 only, which is why child 2 later appears without waiting.
  GameObject* thing = Make(R"([ { "type": "BoxCollider2D", "size": [2, 2] },
      { "type": "MouseEvent", "onMouseDown": [ { "target": ".", "call": "SequenceActive.Next" },
                                               { "target": ".", "call": "PlaySound.Play" } ] },
      { "type": "PlaySound", "audio": "Sounds/right" },
      { "type": "SequenceActive", "delay": [0, 0.5] } ])",
                           R"([ { "name": "zero" }, { "name": "one", "active": false },
                                { "name": "two", "active": false } ])");
  auto shown = [&] {
    std::vector<bool> out;
    for (Transform* child : thing->transform().children()) out.push_back(child->gameObject().activeSelf());
    return out;
  };
  Tap(0, 0);
  EXPECT_THAT(clips, ElementsAre("right"));
  EXPECT_THAT(shown(), ElementsAre(false, false, false)) << "child 1 has a delay, so it waits";
  engine->StepSeconds(0.6);
  EXPECT_THAT(shown(), ElementsAre(false, true, false));
  Tap(0, 0);  // past the delays: at once
  EXPECT_THAT(shown(), ElementsAre(false, false, true));
  Tap(0, 0);  // after the last child every child is hidden
  EXPECT_THAT(shown(), ElementsAre(false, false, false));
  // Three taps took the index from child 0 to 3, one past the last child.
  EXPECT_EQ(thing->GetComponent<SequenceActive>()->index, 3);
}

class SkeletonSceneryTest : public SceneryTest {
 protected:
  SkeletonSceneryTest() {
    // The hand hangs off the root at x 1, and "reach" moves it along x only. A y other than 0
    // therefore can't come from the animation.
    Write("Animations/Arm.json", R"({ "bones": [ { "name": "root" }, { "name": "hand", "parent": "root", "x": 1 } ],
      "animations": { "reach": { "hand": { "translate": [ { "time": 0, "value": [0, 0] },
                                                          { "time": 1, "value": [10, 0] } ] } } } })");
  }
};

TEST_F(SkeletonSceneryTest, BoneIkPutsTheBoneUnderTheFingerAfterTheAnimationPosedIt) {
  GameObject* arm = Make(R"([ { "type": "SkeletonAnimation", "skeletonDataAsset": "Animations/Arm",
                                "animationName": "reach", "loop": true },
                              { "type": "BoneIk", "boneName": "hand" } ])");
  arm->transform().SetPosition({1, 1, 0});
  // The arm stands at (1, 1), so the finger at world (3, -2) is (2, -3) in the arm's own space,
  // which is what the bone must report. The looping animation keeps posing the hand, so the
  // position holds only if BoneIk writes after it.
  engine->input().QueuePointerMove(Screen(3, -2));
  engine->StepFrames(3);
  Bone* hand = arm->GetComponent<BoneIk>()->bone;
  ASSERT_NE(hand, nullptr);
  EXPECT_NEAR(hand->worldPosition().x, 2, 1e-3) << "in the object's space";
  EXPECT_NEAR(hand->worldPosition().y, -3, 1e-3);

  LogCapture log;
  Make(R"([ { "type": "SkeletonAnimation", "skeletonDataAsset": "Animations/Arm" },
            { "type": "BoneIk", "boneName": "paw" } ])");
  engine->Step();
  EXPECT_EQ(log.Count("Thing(Clone): 'Thing(Clone)' BoneIk.boneName: the skeleton has no bone 'paw'",
                      LogLevel::Error), 1) << log.Joined();
  engine->StepFrames(2);
  EXPECT_EQ(log.Count("", LogLevel::Error), 1) << "once, and the skeleton goes on";
}

TEST_F(SkeletonSceneryTest, ManualUpdateSkeletonStepsInWholeIntervalsAndCarriesTheRest) {
  GameObject* arm = Make(R"([ { "type": "SkeletonAnimation", "skeletonDataAsset": "Animations/Arm",
                                "animationName": "reach" },
                              { "type": "ManualUpdateSkeleton", "timeInterval": 0.1 } ])");
  // The first frame lets the stepper start, switch off the animation's own updates and take its
  // first step; the pose read below is the one after that.
  engine->Step();
  auto* animation = arm->GetComponent<SkeletonAnimation>();
  auto* stepper = arm->GetComponent<ManualUpdateSkeleton>();
  EXPECT_FALSE(animation->autoUpdate);
  auto x = [&] { return animation->skeleton()->FindBone("hand")->x; };
  float first = x();
  engine->StepFrames(6);  // 0.1 s: the start's step took one interval ahead
  EXPECT_FLOAT_EQ(x(), first);
  engine->StepFrames(6);
  EXPECT_GT(x(), first);

  // Frames longer than the interval: one step a frame, and the gathered time grows.
  stepper->timeInterval = 0.01f;
  // Time left over from the 0.1 s interval is still in `deltaTime`, so growth is measured from
  // here. Each frame adds 1/60 s and one step takes off 0.01 s, leaving about 0.0067 s a frame, or
  // 0.067 s after ten.
  float before = stepper->deltaTime;
  engine->StepFrames(10);
  EXPECT_NEAR(stepper->deltaTime, before + 10 * (1.0f / 60 - 0.01f), 1e-4);
}

TEST_F(SceneryTest, LineColorChangePulsesBetweenItsTwoColoursBackAndForth) {
  GameObject* line = Make(R"([ { "type": "LineRenderer" },
      { "type": "LineColorChange", "lineRender": ".", "temp": ["#ff0000", "#0000ff"] } ])");
  auto* renderer = line->GetComponent<LineRenderer>();
  engine->Step();
  // The colour runs from the first entry to the second in about a second and back in the next. The
  // bounds of 0.9 and 0.1 leave room for a frame that falls just beside the turning point.
  EXPECT_GT(renderer->startColor.r, 0.9f);
  engine->StepSeconds(1);
  EXPECT_GT(renderer->endColor.b, 0.9f);
  EXPECT_LT(renderer->endColor.r, 0.1f);
  engine->StepSeconds(1);
  EXPECT_GT(renderer->startColor.r, 0.9f) << "and back";

  LogCapture log;
  Make(R"([ { "type": "LineRenderer" }, { "type": "LineColorChange", "lineRender": ".", "temp": ["#ff0000"] } ])");
  engine->Step();
  EXPECT_EQ(log.Count("LineColorChange.temp: holds 1 colours, not 2", LogLevel::Error), 1) << log.Joined();
}

TEST(CameraMatchTest, TheCameraShowsTheWholeSceneWidthInPortrait) {
  // The expected size is half of 10 units times the longer side over the shorter. For 1080 x 1920
  // that is 8.89, so the view is 17.78 units high and 17.78 * 1080 / 1920 = 10 wide. 540 x 960 has
  // the same shape and so the same size, and the landscape case also divides by its shorter side.
  struct Case {
    int w, h;
    float size;
  } cases[] = {{1080, 1920, 10.0f / 1080 * 0.5f * 1920}, {540, 960, 10.0f / 540 * 0.5f * 960},
               {1920, 1080, 10.0f / 1080 * 0.5f * 1920}};
  for (const Case& c : cases) {
    EngineSettings settings;
    settings.screenWidth = c.w;
    settings.screenHeight = c.h;
    PlatformEngine engine(settings);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->AddComponent<Camera>();
    cam->AddComponent<CameraMatch>();
    engine.Step();
    EXPECT_NEAR(cam->GetComponent<Camera>()->orthographicSize, c.size, 1e-4) << c.w << " x " << c.h;
  }
  // Checks only the arithmetic behind the table, as a readable figure; no camera is involved.
  EXPECT_NEAR(10.0f / 1080 * 0.5f * 1920, 8.89f, 0.01f);
}

TEST_F(SceneryTest, TheOverlayPictureChangesWhenALevelIsCreated) {
  Write("Sprites/a.json", R"({ "shape": "rect", "size": [4, 4] })");
  Write("Sprites/b.json", R"({ "shape": "circle", "size": [4, 4] })");
  GameObject* overlay = Make(R"([ { "type": "SpriteRenderer" },
      { "type": "MaskManager", "mask": ".", "graphic": ["Sprites/a", "Sprites/b"] } ])");
  auto* mask = overlay->GetComponent<SpriteRenderer>();
  std::set<const Sprite*> seen;
  // A fixed seed makes the picks repeat from run to run, so expecting both pictures within twenty
  // events can't fail by chance.
  Random::InitState(7);
  for (int i = 0; i < 20; ++i) {
    LevelManager::OnLevelCreated().Invoke();
    ASSERT_NE(mask->sprite, nullptr);
    // The pointers are only counted as identities and never followed.
    seen.insert(mask->sprite.get());
  }
  EXPECT_EQ(seen.size(), 2u);
  Destroy(overlay);
  // The step lets the removal finish before the event is raised again.
  engine->Step();
  LevelManager::OnLevelCreated().Invoke();  // a removed manager no longer listens
}

TEST_F(SceneryTest, AnEffectLoadsByNameAndAPlacedCopyRemovesItself) {
  // The lifetime sits on the root and the sprite on a child, so the fade checked below has to
  // reach down the hierarchy.
  Write("Vfx/Puff.json", R"({ "name": "Puff", "components": [ { "type": "VfxLifetime", "lifetime": 0.5 } ],
    "children": [ { "name": "dot", "components": [ { "type": "SpriteRenderer" } ] } ] })");
  AssetLoad<Template> puff = VfxManager::GetVfx("Puff");
  ASSERT_TRUE(puff.asset);
  // A `Ref` tests false once its object is gone, so it can still be asked after the effect removed
  // itself, where a plain pointer would dangle.
  Ref<GameObject> placed(Instantiate(puff.asset));
  // 0.3 s of the 0.5 s lifetime: still present but already fading. The next 0.3 s brings it to 0.6
  // s, past its end.
  engine->StepSeconds(0.3);
  EXPECT_TRUE(placed);
  EXPECT_LT(placed->transform().Find("dot")->gameObject().GetComponent<SpriteRenderer>()->color.a, 1);
  engine->StepSeconds(0.3);
  EXPECT_FALSE(placed);

  // An unknown name comes back as a result without an asset, its `error` naming the path that was
  // tried.
  AssetLoad<Template> none = VfxManager::GetVfx("Nothing");
  EXPECT_FALSE(none.asset);
  EXPECT_THAT(none.error, ::testing::StartsWith("no effect 'Vfx/Nothing'"));
}
