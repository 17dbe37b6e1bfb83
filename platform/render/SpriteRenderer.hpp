#pragma once
// A sprite in the world: its picture, tint (the alpha is its opacity), where it sorts among the
// others and how sprite masks affect it. The world renderer draws it.

#include <memory>

#include "platform/math/Bounds.hpp"
#include "platform/math/Vector.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/runtime/Component.hpp"

template <typename T>
class TypeBuilder;

// Authored by name: "None", "VisibleInsideMask", "VisibleOutsideMask".
enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

class SpriteRenderer : public Component {
 public:
  std::shared_ptr<const Sprite> sprite;  // null draws nothing
  Color color;
  int sortingLayer = 0;               // higher layers draw on top of lower ones
  int sortingOrder = 0;               // within a layer, higher draws on top
  bool flipX = false, flipY = false;  // mirrored about the pivot
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

  // The world box the picture covers (flat in z); empty at the object's place without a sprite.
  Bounds bounds() const;

  static void Reflect(TypeBuilder<SpriteRenderer>& t);
};
