/*
 * Sets the badge's visibility and the pictures of both images separately, so either can change
 * without the other; an image that is not set is passed over.
 */
#include "ui/HintButton.hpp"

#include "platform/content/Reflect.hpp"

void HintButton::ChangeState(bool isFree) {
  if (ads) ads->gameObject().SetActive(!isFree);
}

void HintButton::SwitchIcon(bool isSwitch) {
  if (ads) ads->sprite = isSwitch ? spriteHint : spriteAds;
  if (hint) hint->sprite = isSwitch ? spriteAds : spriteHint;
}

void HintButton::Reflect(TypeBuilder<HintButton>& t) {
  t.Field("ads", &HintButton::ads)
      .Field("hint", &HintButton::hint)
      .Field("spriteAds", &HintButton::spriteAds)
      .Field("spriteHint", &HintButton::spriteHint);
}

REGISTER_COMPONENT(HintButton)
