/*
 * Decides whether input may act on an object by walking from it up to the root, so one
 * non-interactable group anywhere on that path overrides interactable groups nearer the object.
 */
#include "platform/ui/CanvasGroup.hpp"

#include "platform/content/Reflect.hpp"

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (auto* group = t->gameObject().GetComponent<CanvasGroup>(); group && !group->interactable)
      return false;
  return true;
}

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
  t.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

REGISTER_COMPONENT(CanvasGroup)
