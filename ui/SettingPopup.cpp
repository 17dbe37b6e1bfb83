#include "ui/SettingPopup.hpp"

#include "platform/content/Reflect.hpp"

void SettingPopup::Reflect(TypeBuilder<SettingPopup>& t) { t.Base<UIPopup>(); }

REGISTER_COMPONENT(SettingPopup)
