#pragma once
// The HUD's hint button: a free look on the first level, an advert look with a badge later.

#include <memory>

#include "platform/render/Sprite.hpp"
#include "platform/ui/Image.hpp"

template <typename T>
class TypeBuilder;

class HintButton : public Behaviour {
 public:
  Ref<Image> ads;   // the badge telling that an advert must be watched
  Ref<Image> hint;  // the main icon
  std::shared_ptr<const Sprite> spriteAds;
  std::shared_ptr<const Sprite> spriteHint;

  // The badge shows exactly when the hint is not free.
  void ChangeState(bool isFree);
  // Off: the authored pictures; on: the two trade places.
  void SwitchIcon(bool isSwitch);

  static void Reflect(TypeBuilder<HintButton>& t);
};
