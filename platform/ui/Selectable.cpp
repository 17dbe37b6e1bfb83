/*
 * Keeps the press flag and writes the matching colour into the target graphic's stateTint, leaving
 * the graphic's own colour alone.
 */
#include "platform/ui/Selectable.hpp"

#include "platform/content/Reflect.hpp"
#include "platform/ui/CanvasGroup.hpp"

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::SetPressed(bool pressed) {
  pressed_ = pressed;
  ApplyTint();
}

void Selectable::ApplyTint() const {
  if (targetGraphic) targetGraphic->stateTint = pressed_ ? pressedColor : normalColor;
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  ApplyTint();
}

// Drops the press, so an object disabled under the finger does not come back with the pressed
// tint.
void Selectable::OnDisable() { SetPressed(false); }

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
  t.Field("interactable", &Selectable::interactable)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Field("normalColor", &Selectable::normalColor)
      .Field("pressedColor", &Selectable::pressedColor);
}
