/*
 * Runs a popup from show to close. Show numbers the popup and activates it; Hide goes to Close
 * directly, or through the end of the UIAnimation's close motion when there is one. Close then
 * deactivates a scene popup, or takes a copy out of UIManager's list and destroys it.
 */
#include "ui/UIPopup.hpp"

#include "framework/app/BackObj.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "ui/UIAnimation.hpp"
#include "ui/UIManager.hpp"

namespace {

// The popups shown so far in this engine.
struct ShownCount {
  long value = 0;
};

}  // namespace

void UIPopup::Awake() {
  if (auto* back = GetComponent<Korvan::BackObj>())
    back->actionDoOff = [self = Ref<UIPopup>(this)] {
      if (self) self->ClosedByPlayer();
    };
}

UIPopup* UIPopup::Init(const std::vector<std::any>&) { return this; }

std::string UIPopup::TextParameter(const std::vector<std::any>& parameters, size_t index) const {
  if (index < parameters.size()) {
    const std::any& value = parameters[index];
    if (auto* s = std::any_cast<std::string>(&value)) return *s;
    // A null C string is a valid parameter and gives an empty text without the error below.
    if (auto* c = std::any_cast<const char*>(&value)) return *c ? *c : "";
    if (auto* i = std::any_cast<int>(&value)) return std::to_string(*i);
  }
  Log::Error(Type() + ": parameter " + std::to_string(index) +
             (index < parameters.size() ? " is not a text or a whole number" : " is missing") +
             "; shown empty");
  return "";
}

void UIPopup::Show() {
  // The count rises before it is read, so the first popup shown gets 1 and 0 means never shown.
  shownOrder_ = ++Engine::Current().moduleStates().Of<ShownCount>().value;
  if (UIAnimation* animation = gameObject().GetComponent<UIAnimation>()) animation->Show();
  gameObject().SetActive(true);
}

void UIPopup::Hide() {
  UIAnimation* animation = gameObject().GetComponent<UIAnimation>();
  if (!animation) {
    Close();
    return;
  }
  // The popup can be destroyed while the motion plays, so the callback checks its reference before
  // closing.
  animation->Hide([self = Ref<UIPopup>(this)] {
    if (self) self->Close();
  });
}

void UIPopup::Close() {
  if (isInScene) {
    gameObject().SetActive(false);
    return;
  }
  UIManager::Instance()->RemovePopup(this);
  Destroy(&gameObject());
}

void UIPopup::Reflect(TypeBuilder<UIPopup>& t) {
  t.Field("isInScene", &UIPopup::isInScene).Method("Hide", &UIPopup::Hide);
}

// Registered itself too, so any popup's close control can call "UIPopup.Hide".
REGISTER_COMPONENT(UIPopup)
