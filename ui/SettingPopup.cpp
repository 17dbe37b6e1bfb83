/*
 * Routes the panel's closing through UIManager and its privacy entry to the consent flow; without
 * a DialogManager the privacy press does nothing.
 */
#include "ui/SettingPopup.hpp"

#include "framework/app/DialogManager.hpp"
#include "platform/content/Reflect.hpp"
#include "ui/UIManager.hpp"

void SettingPopup::ClosedByPlayer() { UIManager::Instance()->HideSetting(); }

void SettingPopup::OpenPrivacyChoices() {
  if (Korvan::DialogManager* dialogs = Korvan::DialogManager::Instance()) dialogs->OpenConsentFlow();
}

void SettingPopup::Reflect(TypeBuilder<SettingPopup>& t) {
  t.Base<UIPopup>().Method("OpenPrivacyChoices", &SettingPopup::OpenPrivacyChoices);
}

REGISTER_COMPONENT(SettingPopup)
