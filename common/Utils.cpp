/*
 * Answers two yes-or-no questions, about a point and about a layer.
 */
#include "common/Utils.hpp"

namespace Zevra::Common {

bool Utils::CheckContainBound2D(const Bounds& box, Vector2 point) {
  Vector3 lo = box.min(), hi = box.max();
  return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y;
}

bool Utils::IsInLayerMask(const GameObject& object, int layerMask) {
  int layer = object.layer();
  // Shifting a 32-bit value by a negative count or by 32 is undefined.
  if (layer < 0 || layer >= 32) return false;
  return (static_cast<unsigned>(layerMask) >> layer & 1u) != 0;
}

}  // namespace Zevra::Common
