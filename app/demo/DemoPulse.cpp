/*
 * Leaves all movement to one tween begun in Start, whose yoyo loop needs no per-frame code here.
 */
#include "app/demo/DemoPulse.hpp"

#include "platform/content/Reflect.hpp"
#include "platform/tween/TweenShortcuts.hpp"

void DemoPulse::Start() {
  Tweens::Scale(transform(), scale, seconds).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}

void DemoPulse::Reflect(TypeBuilder<DemoPulse>& t) {
  t.Field("scale", &DemoPulse::scale).Field("seconds", &DemoPulse::seconds);
}

REGISTER_COMPONENT(DemoPulse)
