#include "ui/UIManager.hpp"

#include <algorithm>

#include "platform/content/Instantiate.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/log/Log.hpp"

void UIManager::Init(const std::function<void()>& callback) {
  for (const auto& property : popupProperties) {
    if (!property.popup) {
      Log::Error("UIManager: a popup entry names no popup; skipped");
      continue;
    }
    std::string key = property.popup->Type();
    if (dictionaryPopup.count(key)) {
      Log::Warning("WARNING: Popup has duplicate");
      continue;
    }
    dictionaryPopup.emplace(key, property);
    Log::Info(key);
  }
  if (callback) callback();
}

UIPopup* UIManager::GetPopup(const PopupProperty& property) {
  if (!property.popup) return nullptr;
  if (property.isInScene()) return property.popup.get();
  std::string type = property.popup->Type();
  for (auto& live : popupContainer)
    if (live && live->Type() == type) return live.get();
  GameObject& original = property.popup->gameObject();
  GameObject* copy = Instantiate(original, original.transform().parent());
  UIPopup* popup = copy ? copy->GetComponent<UIPopup>() : nullptr;
  if (popup) popupContainer.emplace_back(popup);
  return popup;
}

UIPopup* UIManager::ShowPopup(const std::string& type, const std::vector<std::any>& parameters) {
  auto it = dictionaryPopup.find(type);
  if (it == dictionaryPopup.end()) {
    Log::Warning("Cant Find Popup");
    return nullptr;
  }
  UIPopup* instance = GetPopup(it->second);
  UIPopup* shown = instance ? instance->Init(parameters) : nullptr;
  if (shown) shown->Show();
  return shown;
}

void UIManager::HidePopup(const std::string& type) {
  auto it = dictionaryPopup.find(type);
  if (it == dictionaryPopup.end()) return;
  if (UIPopup* popup = GetPopup(it->second)) popup->Hide();
}

void UIManager::RemovePopup(UIPopup* popup) {
  std::erase_if(popupContainer, [popup](const Ref<UIPopup>& p) { return !p || p.address() == popup; });
}

void UIManager::PopupProperty::Reflect(StructBuilder<PopupProperty>& s) { s.Field("popup", &PopupProperty::popup); }

void UIManager::Reflect(TypeBuilder<UIManager>& t) { t.Field("popupProperties", &UIManager::popupProperties); }

REGISTER_COMPONENT(UIManager)
