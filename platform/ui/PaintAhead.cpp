#include "platform/ui/PaintAhead.hpp"

#include <algorithm>

#include "platform/content/Binding.hpp"
#include "platform/content/ComponentType.hpp"
#include "platform/content/PreparedTree.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Image.hpp"

namespace {

void AddUnready(PictureList& pictures, const std::shared_ptr<const Sprite>& sprite) {
  if (!sprite || !sprite->texture || sprite->texture->ready()) return;
  const Texture* texture = sprite->texture.get();
  bool listed = std::any_of(pictures.begin(), pictures.end(),
                            [texture](const auto& weak) { return weak.lock().get() == texture; });
  if (!listed) pictures.push_back(sprite->texture);
}

// The sprite a template's component would show: its fields written into a bare instance that
// belongs to no object, so no hook runs and nothing else sees it.
template <typename Shows>
std::shared_ptr<const Sprite> AuthoredSprite(const PreparedComponent& component, const InstanceBinding& none) {
  if (!component.type->Is<Shows>()) return nullptr;
  std::unique_ptr<Component> bare = component.type->Create();
  FieldList::Apply(component.fields, bare.get(), none);
  auto* shows = dynamic_cast<Shows*>(bare.get());
  return shows ? shows->sprite : nullptr;
}

}  // namespace

void ListUnready(const GameObject& root, PictureList& pictures) {
  for (const Image* image : root.GetComponentsInChildren<Image>(true)) AddUnready(pictures, image->sprite);
  for (const SpriteRenderer* renderer : root.GetComponentsInChildren<SpriteRenderer>(true))
    AddUnready(pictures, renderer->sprite);
}

void ListUnready(const PreparedTree& tree, PictureList& pictures) {
  std::vector<GameObject*> noObjects(tree.nodes.size(), nullptr);  // references stay unset
  InstanceBinding none(noObjects);
  for (const PreparedNode& node : tree.nodes)
    for (const PreparedComponent& component : node.components) {
      AddUnready(pictures, AuthoredSprite<Image>(component, none));
      AddUnready(pictures, AuthoredSprite<SpriteRenderer>(component, none));
    }
}

Routine PaintAhead(PictureList pictures) {
  auto unready = [](const std::weak_ptr<const Texture>& weak) {
    auto picture = weak.lock();
    return picture && !picture->ready();
  };
  for (const auto& weak : pictures) {
    if (!unready(weak)) continue;
    co_await NextFrame{};
    if (auto picture = weak.lock()) picture->coverage();  // paints it first; nothing when drawn meanwhile
  }
}
