/*
 * Shows presses as a tint on the target graphic. SetPressed tints at once, but a release only
 * clears pressed_; Update takes the tint off once the shortest time has passed.
 */
#include "platform/ui/Selectable.hpp"

#include "platform/content/Reflect.hpp"
#include "platform/runtime/Time.hpp"
#include "platform/ui/CanvasGroup.hpp"

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::SetPressed(bool pressed) {
  pressed_ = pressed;
  if (pressed) {
    pressedAt_ = Time::unscaledTime();
    tinted_ = true;
  }
  ApplyTint();
}

void Selectable::Update() {
  // Timed from the press: pressed at 10.00 and released at 10.05, it stays tinted until the first
  // Update at 10.12 or later.
  if (tinted_ && !pressed_ && Time::unscaledTime() - pressedAt_ >= kShortestPress) {
    tinted_ = false;
    ApplyTint();
  }
}

void Selectable::ApplyTint() const {
  if (targetGraphic) targetGraphic->stateTint = tinted_ ? pressedColor : normalColor;
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  ApplyTint();
}

void Selectable::OnDisable() {
  // A hidden button comes back untinted.
  tinted_ = false;
  // Also applies the tint, so tinted_ must be cleared before this call.
  SetPressed(false);
}

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
  t.Field("interactable", &Selectable::interactable)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Field("normalColor", &Selectable::normalColor)
      .Field("pressedColor", &Selectable::pressedColor);
}
