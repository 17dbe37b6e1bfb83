/*
 * Turns a press into a fixed series of reactions, gated by interact.
 */
#include "levels/SelectItem.hpp"

#include "platform/content/Reflect.hpp"

void SelectItem::OnMouseDown() {
  if (!interact) return;
  selectEvent.Invoke(isCorrect);
  onClick.Invoke(isCorrect);
  if (check) check->SetActive(true);
  // Cleared after both events, so a listener that switches the item back on during the tap is
  // overridden when isOnce is set.
  if (isOnce) interact = false;
  dataAnimation.Play();
}

void SelectItem::Reflect(TypeBuilder<SelectItem>& t) {
  t.Field("isCorrect", &SelectItem::isCorrect)
      .Field("isOnce", &SelectItem::isOnce)
      .Field("interact", &SelectItem::interact)
      .Field("check", &SelectItem::check)
      .Field("selectEvent", &SelectItem::selectEvent)
      .Field("dataAnimation", &SelectItem::dataAnimation)
      .Method("SetInterect", &SelectItem::SetInterect);
}

REGISTER_COMPONENT(SelectItem)
