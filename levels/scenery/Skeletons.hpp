#pragma once
// Skeleton helpers for level scenery: a bone that follows the finger, and an animation stepped at
// a low fixed rate for a hand-drawn look.
#include <string>

#include "platform/runtime/Event.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"

template <typename T>
class TypeBuilder;

// After the animation has posed the bones, puts the named bone under the finger (pressed or not).
class BoneIk : public Behaviour {
 public:
  std::string boneName;
  // Found at start; null when the skeleton has no such bone.
  Bone* bone = nullptr;

  static void Reflect(TypeBuilder<BoneIk>& t);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Follow(SkeletonComponent& skeleton);

  Ref<SkeletonAnimation> skeleton_;
  EventToken subscription_;
};

// Advances the skeleton in whole steps of timeInterval, carrying the remainder over.
class ManualUpdateSkeleton : public Behaviour {
 public:
  // The object's own when unset.
  Ref<SkeletonAnimation> skeletonAnimation;
  float timeInterval = 1.0f / 24;
  // Time gathered since the last step.
  float deltaTime = 0;

  static void Reflect(TypeBuilder<ManualUpdateSkeleton>& t);

 protected:
  void Start() override;
  void Update() override;

 private:
  void Step();
};
