#pragma once
// The small popup that shows the current level's hint text.
#include <any>
#include <vector>

#include "platform/ui/Text.hpp"
#include "ui/UIPopup.hpp"

template <typename T>
class TypeBuilder;

class HintPopup : public UIPopup {
 public:
  Ref<Text> text;

  // [0] the hint text.
  UIPopup* Init(const std::vector<std::any>& param) override;

  static void Reflect(TypeBuilder<HintPopup>& t);
};
