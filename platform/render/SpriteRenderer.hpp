#pragma once
// A sprite in the world: its tint and where it sorts among the others. Drawing comes later.

#include "platform/math/Vector.hpp"
#include "platform/runtime/Component.hpp"

template <typename T>
class TypeBuilder;

class SpriteRenderer : public Component {
 public:
  Color color;
  int sortingLayer = 0;  // higher layers draw on top of lower ones
  int sortingOrder = 0;  // within a layer, higher draws on top
  bool flipX = false, flipY = false;

  static void Reflect(TypeBuilder<SpriteRenderer>& t);
};
