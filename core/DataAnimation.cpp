/*
 * Starts and clears authored skeletal animations by queueing their names on track 0. Both structs
 * share one helper for playing and one template for listing their equally named fields, so they
 * stay alike there; they differ in Clear, where only DataAnimation also resets the pose. Without a
 * skeleton reference, Play and Clear do nothing.
 */
#include "core/DataAnimation.hpp"

#include "platform/content/Reflect.hpp"

namespace {

// Track 0 plays the names in order; only the last one loops, and only when asked.
void PlayNames(SkeletonComponent& skeleton, const std::vector<std::string>& names, bool loop) {
  AnimationState* state = skeleton.state();
  // With no names, the track keeps whatever it was playing.
  if (!state || names.empty()) return;
  // This replaces what the track plays, and the rest queue behind it. Three names with loop set
  // get the flags false, false, true.
  state->SetAnimation(0, names[0], names.size() == 1 && loop);
  for (size_t i = 1; i < names.size(); ++i)
    state->AddAnimation(0, names[i], i + 1 == names.size() && loop, 0);
}

template <typename S>
void ReflectFields(StructBuilder<S>& s) {
  s.Field("animation", &S::animation);
  s.Field("loop", &S::loop);
  s.Field("skeletonAnimation", &S::skeletonAnimation);
}

}  // namespace

void DataAnimation::Play() const {
  if (skeletonAnimation) PlayNames(*skeletonAnimation, animation, loop);
}

void DataAnimation::Clear() const {
  if (!skeletonAnimation) return;
  if (Skeleton* skeleton = skeletonAnimation->skeleton()) skeleton->SetToSetupPose();
  if (AnimationState* state = skeletonAnimation->state()) state->ClearTracks();
}

void DataAnimation::Reflect(StructBuilder<DataAnimation>& s) { ReflectFields(s); }

void DataUIAnimation::Play() const {
  if (skeletonAnimation) PlayNames(*skeletonAnimation, animation, loop);
}

void DataUIAnimation::Clear() const {
  if (!skeletonAnimation) return;
  if (AnimationState* state = skeletonAnimation->state()) state->ClearTracks();
}

void DataUIAnimation::Reflect(StructBuilder<DataUIAnimation>& s) { ReflectFields(s); }

void DataAnimationEx::Play(const std::vector<DataAnimation>& animations) {
  for (const DataAnimation& a : animations) a.Play();
}
