#pragma once
// A named animation: per bone, keyframes of its local position, rotation and scale and of its
// attachment's colour.

#include <string>
#include <vector>

#include "platform/math/Vector.hpp"

class Skeleton;

// How the value moves from a key to the next one.
enum class Curve { Linear, Stepped };

template <typename V>
struct Keyframe {
  float time = 0;
  V value{};
  Curve curve = Curve::Linear;
};

// Keys in increasing time.
template <typename V>
using Timeline = std::vector<Keyframe<V>>;

struct BoneTimelines {
  int bone = 0;
  Timeline<Vector2> translate;
  Timeline<float> rotate;  // degrees, interpolated as written (350 to 370 turns by 20)
  Timeline<Vector2> scale;
  Timeline<Color> color;  // of the bone's attachment
};

struct Animation {
  std::string name;
  float duration = 0;  // the time of its last key
  std::vector<BoneTimelines> bones;

  // Poses what it keys as at `time`: before the first key a timeline holds the first value, after
  // the last one the last value. Bones and attachments it does not key keep their pose.
  void Apply(Skeleton& skeleton, float time) const;
};
