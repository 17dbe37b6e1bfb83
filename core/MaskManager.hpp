#pragma once
// The overlay picture over the play area, changed to a random one for every new level.
#include <memory>
#include <vector>

#include "common/Singleton.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/render/SpriteRenderer.hpp"

template <typename T>
class TypeBuilder;

class MaskManager : public Zevra::Common::Singleton<MaskManager> {
 public:
  Ref<SpriteRenderer> mask;
  std::vector<std::shared_ptr<const Sprite>> graphic;

  void RandomMask();

  static void Reflect(TypeBuilder<MaskManager>& t);
};
