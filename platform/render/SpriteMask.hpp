#pragma once
// Marks an area of the screen for sprites that show only inside (or only outside) masks: where
// its sprite's alpha is at least alphaCutoff. Every active, enabled mask adds to the one mask area
// of the frame; the mask itself is not drawn.

#include <memory>

#include "platform/render/Sprite.hpp"
#include "platform/runtime/Component.hpp"

template <typename T>
class TypeBuilder;

class SpriteMask : public Behaviour {
 public:
  std::shared_ptr<const Sprite> sprite;
  float alphaCutoff = 0.2f;  // 0..1

  static void Reflect(TypeBuilder<SpriteMask>& t);
};
