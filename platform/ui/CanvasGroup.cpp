#include "platform/ui/CanvasGroup.hpp"

#include "platform/content/Reflect.hpp"

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
  t.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

REGISTER_COMPONENT(CanvasGroup)
