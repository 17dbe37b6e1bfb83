#pragma once
// A full-screen overlay of the adverts made once from its template (authored, else the content
// pack's default path) and then shown and hidden. A missing template is one error line, once;
// the game goes on without the overlay.

#include <memory>
#include <string>

#include "framework/app/Singleton.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/content/Resources.hpp"
#include "platform/content/Template.hpp"

namespace Korvan {

template <typename T>
class AdsOverlay : public Singleton<T> {
 public:
  std::shared_ptr<const Template> overlayTemplate;
  Ref<GameObject> obj;

  // The overlay, made on first use; null without a template.
  GameObject* Setup() {
    if (!obj && !triedTemplate_) {
      triedTemplate_ = true;
      if (!overlayTemplate) overlayTemplate = Resources::Load<Template>(T::kDefaultTemplate);
      // Under this object, so that it lives as long as the single instance does.
      if (overlayTemplate) obj = Ref<GameObject>(Instantiate(overlayTemplate, &this->transform()));
      if (obj) obj->SetActive(false);
    }
    return obj.get();
  }

  bool IsShowing() const { return obj && obj->activeSelf(); }

 protected:
  void SetVisible(bool visible) {
    if (obj && obj->activeSelf() != visible) obj->SetActive(visible);
  }

 private:
  bool triedTemplate_ = false;
};

}  // namespace Korvan
