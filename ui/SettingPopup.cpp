/*
 * A player's close goes to HideSetting, which calls Hide and not ClosedByPlayer, so the two cannot
 * loop.
 */
#include "ui/SettingPopup.hpp"

#include "platform/content/Reflect.hpp"
#include "ui/UIManager.hpp"

void SettingPopup::ClosedByPlayer() { UIManager::Instance()->HideSetting(); }

void SettingPopup::Reflect(TypeBuilder<SettingPopup>& t) { t.Base<UIPopup>(); }

REGISTER_COMPONENT(SettingPopup)
