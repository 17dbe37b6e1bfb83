#pragma once
// An authored skeletal animation to start: the names played one after another on track 0, the
// last one looping when asked. DataUIAnimation is the same for a skeleton drawn in the UI.
#include <string>
#include <vector>

#include "platform/skeleton/SkeletonAnimation.hpp"
#include "platform/ui/SkeletonGraphic.hpp"

template <typename S>
class StructBuilder;

struct DataAnimation {
  std::vector<std::string> animation;
  bool loop = false;
  Ref<SkeletonAnimation> skeletonAnimation;

  void Play() const;
  // Back to the set-up pose with every track cleared.
  void Clear() const;

  static void Reflect(StructBuilder<DataAnimation>& s);
};

struct DataUIAnimation {
  std::vector<std::string> animation;
  bool loop = false;
  Ref<SkeletonGraphic> skeletonAnimation;

  void Play() const;
  // Clears the tracks only.
  void Clear() const;

  static void Reflect(StructBuilder<DataUIAnimation>& s);
};

struct DataAnimationEx {
  static void Play(const std::vector<DataAnimation>& animations);
};
