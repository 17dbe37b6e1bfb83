#pragma once
// The settings panel; its toggles and its privacy entry are authored.
#include "ui/UIPopup.hpp"

template <typename T>
class TypeBuilder;

class SettingPopup : public UIPopup {
 public:
  // Closes through the popup manager, which also asks for an interstitial.
  void ClosedByPlayer() override;
  // Offers the consent dialog again over the panel, which stays open under it.
  void OpenPrivacyChoices();
  static void Reflect(TypeBuilder<SettingPopup>& t);
};
