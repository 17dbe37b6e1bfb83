#pragma once
// The overlay picture over the play area, changed to a random one each time a level is created.
#include <memory>
#include <vector>

#include "common/Singleton.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/runtime/Event.hpp"

template <typename T>
class TypeBuilder;

class MaskManager : public Zevra::Common::Singleton<MaskManager> {
 public:
  Ref<SpriteRenderer> mask;
  std::vector<std::shared_ptr<const Sprite>> graphic;

  void RandomMask();

  static void Reflect(TypeBuilder<MaskManager>& t);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  EventToken levelCreated_;
};
