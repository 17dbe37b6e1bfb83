#pragma once
// Small helpers for level mechanics.

#include <stdexcept>
#include <vector>

#include "platform/math/Bounds.hpp"
#include "platform/math/Vector.hpp"
#include "platform/runtime/GameObject.hpp"
#include "platform/runtime/Random.hpp"

namespace Zevra::Common {

class Utils {
 public:
  // An element at a uniformly drawn index; an empty array is a content fault and throws.
  template <typename T>
  static const T& GetRandom(const std::vector<T>& array) {
    if (array.empty()) throw std::out_of_range("Utils::GetRandom: the array is empty");
    return array[static_cast<size_t>(Random::Range(0, static_cast<int>(array.size())))];
  }

  // Inside the box's x and y extent, edges included; z is ignored.
  static bool CheckContainBound2D(const Bounds& box, Vector2 point);

  // Whether the bit of the object's layer is set in the mask.
  static bool IsInLayerMask(const GameObject& object, int layerMask);
};

}  // namespace Zevra::Common
