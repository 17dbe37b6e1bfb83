#pragma once
// A polyline in the world, with width and colour running from its first point to its last.

#include <vector>

#include "platform/math/Vector.hpp"
#include "platform/runtime/Component.hpp"

template <typename T>
class TypeBuilder;

class LineRenderer : public Component {
 public:
  std::vector<Vector3> positions;
  float startWidth = 0.1f, endWidth = 0.1f;
  Color startColor, endColor;
  bool useWorldSpace = true;  // false: positions are in the object's local space

  static void Reflect(TypeBuilder<LineRenderer>& t);
};
