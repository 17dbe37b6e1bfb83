#include "ui/UIPopup.hpp"

#include "platform/content/Reflect.hpp"
#include "ui/UIManager.hpp"

UIPopup* UIPopup::Init(const std::vector<std::any>&) { return this; }

void UIPopup::Show() { gameObject().SetActive(true); }

void UIPopup::Hide() {
  if (isInScene) {
    gameObject().SetActive(false);
    return;
  }
  UIManager::Instance()->RemovePopup(this);
  Destroy(&gameObject());
}

void UIPopup::Reflect(TypeBuilder<UIPopup>& t) { t.Field("isInScene", &UIPopup::isInScene); }
