/*
 * Runs the click event while the button is interactable, and describes the type for reflection.
 */
#include "platform/ui/Button.hpp"

#include "platform/content/Reflect.hpp"

bool Button::Click() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

void Button::Reflect(TypeBuilder<Button>& t) {
  t.Base<Selectable>();
  t.Field("onClick", &Button::onClick);
  t.Method("Click", &Button::Click);
}

REGISTER_COMPONENT(Button)
