/*
 * Sends clicks through SetIsOn, so they report like changes made by code; the state is stored and
 * shown before the listeners run.
 */
#include "platform/ui/Toggle.hpp"

#include "platform/content/Reflect.hpp"

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowGraphic();
}

bool Toggle::Click() {
  if (!IsInteractable()) return false;
  SetIsOn(!isOn_);
  return true;
}

void Toggle::ShowGraphic() const {
  if (graphic) graphic->SetActive(isOn_);
}

// The reflected isOn field is isOn_ itself, not the setter, so the graphic is matched to it here.
void Toggle::Awake() {
  Selectable::Awake();
  ShowGraphic();
}

void Toggle::Reflect(TypeBuilder<Toggle>& t) {
  t.Base<Selectable>();
  t.Field("isOn", &Toggle::isOn_)
      .Field("graphic", &Toggle::graphic)
      .Field("onValueChanged", &Toggle::onValueChanged);
  t.Method("SetIsOn", &Toggle::SetIsOn).Method("Click", &Toggle::Click);
}

REGISTER_COMPONENT(Toggle)
