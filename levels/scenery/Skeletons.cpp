/*
 * Drives skeletons in two ways: one component moves a named bone to the pointer whenever the
 * skeleton raises UpdateLocal, the other steps an animation from its own Update. Both look up
 * their SkeletonAnimation in Start and report an error when there is none. The bone follower does
 * its work through an event subscription that lasts until OnDestroy.
 */
#include "levels/scenery/Skeletons.hpp"

#include "levels/Mechanics.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/runtime/Time.hpp"

void BoneIk::Start() {
  auto* animation = GetComponent<SkeletonAnimation>();
  Skeleton* skeleton = animation ? animation->skeleton() : nullptr;
  if (!skeleton) {
    Mechanics::ReportError(*this, "boneName", "the object has no skeleton; no bone follows the finger");
    return;
  }
  bone = skeleton->FindBone(boneName);
  if (!bone) {
    Mechanics::ReportError(*this, "boneName",
                           "the skeleton has no bone '" + boneName + "'; no bone follows the finger");
    return;
  }
  // Set only once the bone is found, so after a failed Start it stays null and OnDestroy has
  // nothing to unsubscribe.
  skeleton_ = animation;
  subscription_ = animation->UpdateLocal.Subscribe([this](SkeletonComponent& s) { Follow(s); });
}

void BoneIk::OnDestroy() {
  if (skeleton_) skeleton_->UpdateLocal.Unsubscribe(subscription_);
}

void BoneIk::Follow(SkeletonComponent& skeleton) {
  // The pointer goes from world space into the skeleton's space here, then into the space of the
  // bone's parent, since a bone's position is relative to its parent.
  Vector3 local = skeleton.transform().InverseTransformPoint(Mechanics::MousePos());
  bone->SetPosition(bone->WorldToParent({local.x, local.y}));
}

void BoneIk::Reflect(TypeBuilder<BoneIk>& t) { t.Field("boneName", &BoneIk::boneName); }

void ManualUpdateSkeleton::Start() {
  if (!skeletonAnimation) skeletonAnimation = GetComponent<SkeletonAnimation>();
  if (!skeletonAnimation) {
    Mechanics::ReportError(*this, "skeletonAnimation", "no skeleton to step");
    return;
  }
  skeletonAnimation->Initialize(false);
  skeletonAnimation->clearStateOnDisable = false;
  // Hands the stepping over to this component; left on, the animation would also advance by itself
  // between steps.
  skeletonAnimation->autoUpdate = false;
  Step();
}

void ManualUpdateSkeleton::Update() {
  if (!skeletonAnimation) return;
  deltaTime += Time::deltaTime();
  if (deltaTime >= timeInterval) Step();
}

void ManualUpdateSkeleton::Step() {
  skeletonAnimation->Update(deltaTime);
  deltaTime -= timeInterval;
}

void ManualUpdateSkeleton::Reflect(TypeBuilder<ManualUpdateSkeleton>& t) {
  t.Field("skeletonAnimation", &ManualUpdateSkeleton::skeletonAnimation)
      .Field("timeInterval", &ManualUpdateSkeleton::timeInterval);
}

REGISTER_COMPONENT(BoneIk)
REGISTER_COMPONENT(ManualUpdateSkeleton)
