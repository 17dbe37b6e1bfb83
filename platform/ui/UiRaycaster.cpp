/*
 * Collects hits by walking the rebuilt drawing-order list backwards, so what is drawn last comes
 * first.
 */
#include "platform/ui/UiRaycaster.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiLayout.hpp"

std::vector<UiHit> UiRaycaster::RaycastAll(Vector2 screenPoint) {
  const std::vector<UiElement>& elements = Engine::Current().services().Get<UiLayout>().Build();
  std::vector<UiHit> hits;
  for (auto it = elements.rbegin(); it != elements.rend(); ++it)
    if (it->Hits(screenPoint)) {
      // Hits accepts only graphics, so the pointer is set here.
      GameObject& object = it->graphic->gameObject();
      hits.push_back({&object, object.layer(), it->graphic});
    }
  return hits;
}
