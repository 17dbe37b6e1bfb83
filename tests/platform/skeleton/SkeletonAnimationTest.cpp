/*
 * Plays the small arm skeleton on game objects in a real engine and checks bone poses, handler
 * order, drawing and the handling of bad input. An update advances the animation, poses the bones,
 * lets UpdateLocal handlers change them, works out the world transforms and then raises
 * UpdateComplete. The engine does this each frame unless autoUpdate is off, in which case the
 * owner calls Update. Skeleton and state are built on first use or at start, so a test can set the
 * component's fields after adding it.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/content/Instantiate.hpp"
#include "platform/content/Resources.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/services/PlatformServices.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"
#include "platform/ui/SkeletonGraphic.hpp"
#include "tests/platform/skeleton/SkeletonFixture.hpp"
#include "tests/support/TempDir.hpp"

using ::testing::ElementsAre;

namespace {

void ExpectNear(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

}  // namespace

class SkeletonAnimationTest : public ::testing::Test {
 protected:
  // The engine takes its content root from the folder, so content must be declared before engine.
  // The skeleton file is written afterwards but before anything loads it.
  SkeletonAnimationTest() : engine(Settings(content)) { Write("Animations/Arm.json", kArmJson); }

  static EngineSettings Settings(const TempDir& folder) {
    EngineSettings settings;
    settings.contentRoot = folder.path();
    return settings;
  }
  void Write(const std::string& relative, std::string_view text) {
    auto file = content.path() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }

  SkeletonAnimation* Make(const std::string& animation, bool loop = false) {
    auto* arm = GameObject::Create("Arm")->AddComponent<SkeletonAnimation>();
    arm->skeletonDataAsset = Resources::Load<SkeletonData>("Animations/Arm");
    arm->animationName = animation;
    arm->loop = loop;
    return arm;
  }
  static Bone& BoneOf(SkeletonAnimation& arm, std::string_view name) {
    // The skeleton must exist and have a bone of this name, since the results are dereferenced
    // without a check.
    return *arm.skeleton()->FindBone(name);
  }

  TempDir content;
  PlatformEngine engine;
};

TEST_F(SkeletonAnimationTest, ItAdvancesWithGameTimeTimesItsTimeScale) {
  SkeletonAnimation* normal = Make("raise");
  SkeletonAnimation* fast = Make("raise");
  fast->timeScale = 2;
  // "raise" turns 90 degrees in a second, so 30 frames give 45. At double speed the same frames
  // cover the full second and give 90.
  engine.StepFrames(30);  // half a second
  EXPECT_NEAR(BoneOf(*normal, "upper").rotation, 45, 1e-3f);
  EXPECT_NEAR(BoneOf(*fast, "upper").rotation, 90, 1e-3f);
  // World transforms follow in the same update: lower sits 2 units along upper.
  ExpectNear(BoneOf(*normal, "lower").worldPosition(), Vector2(1, 1) * std::sqrt(2.0f));

  // With game time stopped the frames still run, but each advances the animation by zero.
  engine.time().SetTimeScale(0);
  engine.StepFrames(10);
  EXPECT_NEAR(BoneOf(*normal, "upper").rotation, 45, 1e-3f);
}

TEST_F(SkeletonAnimationTest, UpdateLocalSeesTheAnimatedPoseAndItsChangesReachTheWorld) {
  SkeletonAnimation* arm = Make("raise");
  std::vector<std::string> order;
  float animated = 0, worldAfter = 0;
  arm->UpdateLocal.Subscribe([&](SkeletonComponent& s) {
    order.push_back("local");
    Bone& upper = *s.skeleton()->FindBone("upper");
    animated = upper.rotation;
    // Overwrites the animated angle before the world transforms are computed, so the world
    // rotation comes out as -30 and not 45.
    upper.rotation = -30;
  });
  arm->UpdateComplete.Subscribe([&](SkeletonComponent& s) {
    order.push_back("complete");
    worldAfter = s.skeleton()->FindBone("upper")->worldRotation();
  });
  engine.StepFrames(30);
  // Still 45 although the handler set -30 in every earlier frame: the animation poses the bone
  // afresh each time, so a handler's change does not build up.
  EXPECT_NEAR(animated, 45, 1e-3f);
  EXPECT_NEAR(worldAfter, -30, 1e-3f);
  EXPECT_NEAR(BoneOf(*arm, "upper").worldRotation(), -30, 1e-3f);
  // Two calls in each of the 30 frames.
  EXPECT_EQ(order.size(), 60u);
  EXPECT_EQ(order[0], "local");
  EXPECT_EQ(order[1], "complete");
}

TEST_F(SkeletonAnimationTest, AHandlerPinsABoneToASkeletonPointUnderItsAnimatedParent) {
  SkeletonAnimation* arm = Make("raise");
  arm->UpdateLocal.Subscribe([](SkeletonComponent& s) {
    Bone& lower = *s.skeleton()->FindBone("lower");
    // A bone's position is relative to its parent, so the fixed point is converted through upper
    // as animated in this frame. With last frame's upper the result would be 1.5 degrees behind,
    // about 0.08 units at this distance, far beyond the tolerance.
    lower.SetPosition(lower.WorldToParent({0, 3}));
  });
  // Forty frames are two thirds of a second, so upper is turning the whole time.
  for (int frame = 0; frame < 40; ++frame) {
    engine.Step();
    ExpectNear(BoneOf(*arm, "lower").worldPosition(), {0, 3});
  }
}

TEST_F(SkeletonAnimationTest, WithAutoUpdateOffNothingMovesUntilTheOwnerSteps) {
  SkeletonAnimation* arm = Make("raise");
  arm->autoUpdate = false;
  int locals = 0;
  arm->UpdateLocal.Subscribe([&](SkeletonComponent&) { ++locals; });
  engine.StepFrames(30);
  EXPECT_EQ(BoneOf(*arm, "upper").rotation, 0);
  // The animation is already on its track, it just has not advanced.
  EXPECT_EQ(arm->state()->GetCurrent(0)->trackTime(), 0);
  EXPECT_EQ(locals, 0);

  // One call by hand does all that a frame does: it advances, poses, raises UpdateLocal and
  // updates the world transforms.
  arm->Update(0.5f);
  EXPECT_NEAR(BoneOf(*arm, "upper").rotation, 45, 1e-3f);
  ExpectNear(BoneOf(*arm, "lower").worldPosition(), Vector2(1, 1) * std::sqrt(2.0f));
  EXPECT_EQ(locals, 1);
}

TEST_F(SkeletonAnimationTest, BuiltOnFirstUseItKeepsItsStateThroughStart) {
  SkeletonAnimation* arm = Make("raise", true);
  // No frame has run yet, so asking for the state is what builds it.
  auto entry = arm->state()->GetCurrent(0);
  ASSERT_TRUE(entry);
  EXPECT_TRUE(entry->loop);
  EXPECT_TRUE(arm->Initialize());
  engine.Step();
  // The same entry, not an equal one: neither the plain Initialize nor the component's start may
  // rebuild and restart the animation.
  EXPECT_EQ(arm->state()->GetCurrent(0), entry);

  arm->animationName = "step";
  // Passing true forces a rebuild, which is when the changed animation name takes effect.
  EXPECT_TRUE(arm->Initialize(true));
  EXPECT_EQ(arm->state()->GetCurrent(0)->animationName(), "step");
}

TEST_F(SkeletonAnimationTest, AttachmentsComeInDrawOrderPlacedInTheWorld) {
  SkeletonAnimation* arm = Make("raise");
  arm->autoUpdate = false;
  arm->transform().SetLocalPosition({10, -1, 0});
  arm->transform().SetLocalScale({2, 2, 1});
  arm->Update(1);  // upper points straight up

  std::vector<AttachmentDraw> draws;
  arm->ForEachAttachment([&](const AttachmentDraw& d) { draws.push_back(d); });
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].sprite, "Sprites/upper");
  EXPECT_EQ(draws[1].sprite, "Sprites/lower");
  // upper's sprite sits 1 unit along upper, lower's at lower, 2 units along: doubled by the object.
  ExpectNear(Vector2(draws[0].transform.MultiplyPoint({0, 0, 0})), {10, 1});
  // In skeleton space the sprites are at (0, 1) and (0, 2). Doubled and moved by (10, -1) they
  // land at (10, 1) and (10, 3).
  ExpectNear(Vector2(draws[1].transform.MultiplyPoint({0, 0, 0})), {10, 3});
  // A direction is turned and scaled but not moved: (1, 0) turns to (0, 1) and doubles to (0, 2).
  ExpectNear(Vector2(draws[0].transform.MultiplyVector({1, 0, 0})), {0, 2});
  EXPECT_EQ(draws[0].color, Color::White());
  EXPECT_EQ(draws[1].color, Color(1, 0, 0, 1));
}

TEST_F(SkeletonAnimationTest, MissingDataOrAnUnknownAnimationIsReportedAtStart) {
  LogCapture log;
  auto* empty = GameObject::Create("Empty")->AddComponent<SkeletonAnimation>();
  Make("jump");
  engine.Step();
  std::vector<std::string> errors;
  for (const LogLine& line : log.Lines()) errors.push_back(line.text);
  // Matches the whole list, so each component reports exactly one error, in the order they were
  // created.
  EXPECT_THAT(errors, ElementsAre("SkeletonAnimation on 'Empty' has no skeleton data",
                                  "Animations/Arm: no animation \"jump\" to play on track 0"));
  EXPECT_EQ(empty->skeleton(), nullptr);
  EXPECT_EQ(empty->state(), nullptr);
  // A component without data must tolerate being updated and drawn: it does nothing and yields no
  // attachments.
  empty->Update(1);
  int draws = 0;
  empty->ForEachAttachment([&](const AttachmentDraw&) { ++draws; });
  EXPECT_EQ(draws, 0);
}

TEST_F(SkeletonAnimationTest, TemplatesAuthorBothKindsAndDisablingMayClearTheState) {
  Write("Prefabs/Wave.json", R"json({
    "name": "Wave",
    "components": [ { "type": "SkeletonAnimation", "skeletonDataAsset": "Animations/Arm",
                      "animationName": "raise", "loop": true, "timeScale": 0.5,
                      "sortingLayer": 2, "sortingOrder": 7 } ],
    "children": [ { "name": "Badge", "layer": 5, "components": [
      { "type": "SkeletonGraphic", "skeletonDataAsset": "Animations/Arm", "animationName": "step",
        "autoUpdate": false, "clearStateOnDisable": true } ] } ] })json");
  LogCapture log;
  GameObject* wave = Instantiate(Resources::Load<Template>("Prefabs/Wave"));
  ASSERT_TRUE(wave);
  auto* world = wave->GetComponent<SkeletonAnimation>();
  auto* ui = wave->GetComponentInChildren<SkeletonGraphic>();
  ASSERT_TRUE(world && ui);
  EXPECT_EQ(log.Joined(), "");
  EXPECT_TRUE(world->loop);
  EXPECT_EQ(world->sortingLayer, 2);
  EXPECT_EQ(world->sortingOrder, 7);
  EXPECT_FALSE(ui->autoUpdate);
  // Both components name the same path and must share one loaded asset.
  EXPECT_EQ(ui->skeletonDataAsset, world->skeletonDataAsset);

  engine.StepFrames(60);
  // Sixty frames are one second, halved by the authored time scale: 45 of the 90 degrees.
  EXPECT_NEAR(world->skeleton()->FindBone("upper")->rotation, 45, 1e-3f);
  ui->Update(0.5f);
  // "step" places lower at x = 3, where the skeleton's own pose has 2. The update is made by hand
  // because the template turned autoUpdate off.
  EXPECT_EQ(ui->skeleton()->FindBone("lower")->x, 3);

  ui->gameObject().SetActive(false);
  // Disabling empties the track and puts the bones back in their original pose. The world position
  // follows without another update: upper returns from 10 degrees to 0, so lower is at (2, 0)
  // again.
  EXPECT_EQ(ui->state()->GetCurrent(0), nullptr);
  EXPECT_EQ(ui->skeleton()->FindBone("lower")->x, 2);
  EXPECT_EQ(ui->skeleton()->FindBone("lower")->worldPosition(), Vector2(2, 0));
  wave->SetActive(false);  // clearing is off for the world one
  EXPECT_TRUE(world->state()->GetCurrent(0));
}
