/*
 * Checks the skeleton by itself, with no engine or component around it: lookups, how local poses
 * combine into world transforms, conversions between the spaces, and the return to the setup pose.
 * Changing a bone alters its local values; UpdateWorldTransform then carries them to the world.
 * Angles are in degrees, counterclockwise.
 */
#include <gtest/gtest.h>

#include "platform/skeleton/AnimationState.hpp"
#include "platform/skeleton/Skeleton.hpp"
#include "tests/platform/skeleton/SkeletonFixture.hpp"

namespace {

void ExpectNear(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

}  // namespace

TEST(SkeletonTest, BonesAreFoundByNameWithTheirParents) {
  Skeleton skeleton(SkeletonFromText(kArmJson));
  Bone* lower = skeleton.FindBone("lower");
  ASSERT_TRUE(lower);
  EXPECT_EQ(lower->name(), "lower");
  EXPECT_EQ(lower->parent(), skeleton.FindBone("upper"));
  EXPECT_EQ(lower->parent()->parent(), &skeleton.root());
  EXPECT_EQ(skeleton.root().parent(), nullptr);
  EXPECT_EQ(skeleton.FindBone("tail"), nullptr);
  // The argument is a bone index: bone 2 is "lower", whose sprite is the second attachment, and
  // the root has none.
  EXPECT_EQ(skeleton.AttachmentOf(2), &skeleton.attachments()[1]);
  EXPECT_EQ(skeleton.AttachmentOf(0), nullptr);
}

TEST(SkeletonTest, AChildFollowsItsRotatedScaledParent) {
  Skeleton skeleton(SkeletonFromText(R"json({ "bones": [
    { "name": "root", "x": 1, "y": 1, "rotation": 90, "scaleX": 2, "scaleY": 2 },
    { "name": "child", "parent": "root", "x": 1, "y": 1, "rotation": 30,
      "scaleX": 1.5, "scaleY": 0.5 } ] })json"));
  // Read without an update: a new skeleton already has the world transforms of its setup pose.
  const Bone& child = skeleton.bones()[1];
  // (1, 1) turned a quarter and doubled is (-2, 2), from the parent at (1, 1).
  ExpectNear(child.worldPosition(), {-1, 3});
  EXPECT_NEAR(child.worldRotation(), 120, 1e-3f);
  // Angles add up (90 + 30) while scales multiply: 2 * 1.5 and 2 * 0.5.
  ExpectNear(child.worldScale(), {3, 1});
  // The child's x axis points along 120 degrees, which is (-0.5, 0.866), and is 3 long.
  ExpectNear(child.LocalToWorld({1, 0}), Vector2(-1, 3) + Vector2(-0.5f, 0.8660254f) * 3);
  Matrix4x4 world = child.worldMatrix();
  Vector3 corner = world.MultiplyPoint({0.5f, 2, 0});
  ExpectNear(Vector2(corner), child.LocalToWorld({0.5f, 2}));
}

TEST(SkeletonTest, WorldToLocalUndoesLocalToWorldAndWorldToParentPlacesABone) {
  Skeleton skeleton(SkeletonFromText(R"json({ "bones": [
    { "name": "root", "rotation": 25, "scaleX": 2, "scaleY": 0.5 },
    { "name": "mid", "parent": "root", "x": 3, "rotation": -70, "scaleX": 1.2 },
    { "name": "tip", "parent": "mid", "x": 1 } ] })json"));
  // A turn below an uneven scale is the hard case for the inverse.
  Bone& mid = *skeleton.FindBone("mid");
  Bone& tip = *skeleton.FindBone("tip");
  for (Vector2 p : {Vector2(0, 0), Vector2(4, -2), Vector2(-3.5f, 7)}) {
    ExpectNear(mid.WorldToLocal(mid.LocalToWorld(p)), p);
    tip.SetPosition(tip.WorldToParent(p));
    // SetPosition changes the local pose, so the world position is out of date until this call.
    skeleton.UpdateWorldTransform();
    ExpectNear(tip.worldPosition(), p);
  }
  // The root's parent space is skeleton space.
  ExpectNear(skeleton.root().WorldToParent({4, 5}), {4, 5});
}

TEST(SkeletonTest, SetUpPoseUndoesAnAnimationBonesAndColoursApart) {
  auto data = SkeletonFromText(kArmJson);
  Skeleton skeleton(data);
  AnimationState state(data);
  state.SetAnimation(0, "step", false);
  state.SetAnimation(1, "fade", false);
  state.Update(1);
  state.Apply(skeleton);
  Bone& upper = *skeleton.FindBone("upper");
  Bone& lower = *skeleton.FindBone("lower");
  ASSERT_EQ(upper.rotation, 50);
  ASSERT_EQ(lower.x, 3);
  // At 1 s "fade" is halfway through its 2 s, and "step" has just jumped to 50.
  ASSERT_NEAR(skeleton.attachments()[1].color.a, 0.5f, 1e-6f);

  skeleton.SetBonesToSetupPose();
  EXPECT_EQ(upper.rotation, 0);
  EXPECT_EQ(lower.x, 2);
  EXPECT_NEAR(skeleton.attachments()[1].color.a, 0.5f, 1e-6f);

  // Applying again without an Update repeats the pose at 1 s, so the full reset has something to
  // undo.
  state.Apply(skeleton);
  skeleton.SetToSetupPose();
  EXPECT_EQ(upper.rotation, 0);
  EXPECT_EQ(lower.x, 2);
  EXPECT_EQ(skeleton.attachments()[1].color, Color(1, 0, 0, 1));
}
