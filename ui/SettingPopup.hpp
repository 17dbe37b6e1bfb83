#pragma once
// The settings panel; its toggles are authored.
#include "ui/UIPopup.hpp"

template <typename T>
class TypeBuilder;

class SettingPopup : public UIPopup {
 public:
  static void Reflect(TypeBuilder<SettingPopup>& t);
};
