#pragma once
// A UI picture with a tint; a raycast target is what the UI hit test can find under a point.

#include "platform/math/Vector.hpp"
#include "platform/runtime/Component.hpp"

template <typename T>
class TypeBuilder;

class Image : public Behaviour {
 public:
  Color color;
  bool raycastTarget = true;

  static void Reflect(TypeBuilder<Image>& t);
};
