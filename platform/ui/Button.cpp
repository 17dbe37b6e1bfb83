#include "platform/ui/Button.hpp"

#include "platform/content/Reflect.hpp"

bool Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  onClick.Invoke();
  return true;
}

void Button::Reflect(TypeBuilder<Button>& t) {
  t.Field("interactable", &Button::interactable).Field("onClick", &Button::onClick);
  t.Method("Click", &Button::Click);
}

REGISTER_COMPONENT(Button)
