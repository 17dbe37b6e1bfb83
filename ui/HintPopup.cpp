/*
 * Writes the first parameter into the label before the base Init receives them all; a missing
 * label is logged and the popup carries on.
 */
#include "ui/HintPopup.hpp"

#include "platform/content/Reflect.hpp"
#include "platform/log/Log.hpp"

UIPopup* HintPopup::Init(const std::vector<std::any>& param) {
  std::string hint = TextParameter(param, 0);
  if (text)
    text->text = hint;
  else
    Log::Error("HintPopup on '" + name() + "': no label to show the hint");
  return UIPopup::Init(param);
}

void HintPopup::Reflect(TypeBuilder<HintPopup>& t) {
  t.Base<UIPopup>();
  t.Field("text", &HintPopup::text);
}

REGISTER_COMPONENT(HintPopup)
