/*
 * Creates the no-internet overlay when first needed and switches it on and off. The overlay's own
 * active flag serves as the state, so repeated calls in the same state raise no message. Showing
 * goes through Setup first, while hiding never creates anything.
 */
#include "framework/app/InternetNotAvailable.hpp"

#include "framework/app/GameMessages.hpp"
#include "framework/app/GameUtils.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/content/Reflect.hpp"

namespace Korvan {

// Makes the overlay again if obj has become empty. Without a template it returns null each time
// but warns once.
InternetNotAvailable* InternetNotAvailable::Setup() {
  if (!obj) {
    if (!noticeTemplate) {
      if (!reportedMissingTemplate_)
        Log::Warning("InternetNotAvailable on '" + gameObject().name() +
                     "': no noticeTemplate, the no-internet notice cannot be shown");
      reportedMissingTemplate_ = true;
      return nullptr;
    }
    // Under this object, so that it lives as long as the single instance does.
    obj = Instantiate(noticeTemplate, &transform());
  }
  return obj ? obj->GetComponent<InternetNotAvailable>() : nullptr;
}

void InternetNotAvailable::ShowLoading() {
  Setup();
  if (!obj || obj->activeSelf()) return;
  obj->SetActive(true);
  // The value means connected, so showing the notice sends false and hiding it sends true.
  GameUtils::RaiseMessage(GameMessages::InternetMessage{false});
}

void InternetNotAvailable::HideLoading() {
  if (!obj || !obj->activeSelf()) return;
  obj->SetActive(false);
  GameUtils::RaiseMessage(GameMessages::InternetMessage{true});
}

void InternetNotAvailable::Reflect(TypeBuilder<InternetNotAvailable>& t) {
  t.Field("noticeTemplate", &InternetNotAvailable::noticeTemplate);
}

}  // namespace Korvan

REGISTER_COMPONENT(Korvan::InternetNotAvailable)
