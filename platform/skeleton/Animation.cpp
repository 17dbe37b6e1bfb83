/*
 * Poses a skeleton by sampling each non-empty timeline at one time and writing the result into the
 * bone or its attachment, over whatever was there.
 */
#include "platform/skeleton/Animation.hpp"

#include <algorithm>

#include "platform/skeleton/Skeleton.hpp"

namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Vector2 Lerp(Vector2 a, Vector2 b, float t) { return Vector2::Lerp(a, b, t); }
Color Lerp(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

// The timeline's value at `time`; the timeline is not empty.
template <typename V>
V Sample(const Timeline<V>& keys, float time) {
  // Finds the first key strictly later than `time`, so a time exactly on a key gives that key's
  // value.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe<V>& key) { return t < key.time; });
  if (next == keys.begin()) return keys.front().value;
  if (next == keys.end()) return keys.back().value;
  const Keyframe<V>& key = *(next - 1);
  if (key.curve == Curve::Stepped) return key.value;
  // The divisor is positive, because key.time <= time < next->time. Values 10 at 1 s and 20 at 3 s
  // give 12.5 at 1.5 s.
  return Lerp(key.value, next->value, (time - key.time) / (next->time - key.time));
}

}  // namespace

void Animation::Apply(Skeleton& skeleton, float time) const {
  for (const BoneTimelines& timelines : bones) {
    Bone& bone = skeleton.bones()[static_cast<size_t>(timelines.bone)];
    if (!timelines.translate.empty()) bone.SetPosition(Sample(timelines.translate, time));
    if (!timelines.rotate.empty()) bone.rotation = Sample(timelines.rotate, time);
    if (!timelines.scale.empty()) {
      Vector2 scale = Sample(timelines.scale, time);
      bone.scaleX = scale.x, bone.scaleY = scale.y;
    }
    // A bone may have no attachment at the moment; its colour keys are then skipped.
    if (!timelines.color.empty())
      if (Attachment* attachment = skeleton.AttachmentOf(timelines.bone))
        attachment->color = Sample(timelines.color, time);
  }
}
