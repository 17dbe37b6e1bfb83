/*
 * Later and the back action both end in Close, which destroys the object itself without going
 * through the popup manager.
 */
#include "ui/RatePopup.hpp"

#include "framework/app/BackObj.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/runtime/Application.hpp"
#include "platform/runtime/World.hpp"

void RatePopup::Awake() {
  if (auto* back = GetComponent<Korvan::BackObj>())
    back->actionDoOff = [self = Ref<RatePopup>(this)] {
      // The Ref is tested first, so a back action that outlives the popup does nothing.
      if (self) self->Close();
    };
}

void RatePopup::RateNow() { Application::OpenURL(linkApp); }

void RatePopup::Close() { Destroy(&gameObject()); }

void RatePopup::Reflect(TypeBuilder<RatePopup>& t) {
  t.Field("linkApp", &RatePopup::linkApp)
      .Method("RateNow", &RatePopup::RateNow)
      .Method("Later", &RatePopup::Later)
      .Method("Close", &RatePopup::Close);
}

REGISTER_COMPONENT(RatePopup)
