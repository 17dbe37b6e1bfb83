#pragma once
// The settings panel; its toggles are authored.
#include "ui/UIPopup.hpp"

template <typename T>
class TypeBuilder;

class SettingPopup : public UIPopup {
 public:
  // Closes through the popup manager, which also asks for an interstitial.
  void ClosedByPlayer() override;
  static void Reflect(TypeBuilder<SettingPopup>& t);
};
