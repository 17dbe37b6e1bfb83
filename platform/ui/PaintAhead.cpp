/*
 * Lists the textures and labels that a live tree or a loaded template would show, then gets them
 * ready one a frame. The listing functions run at once and append to lists the caller owns;
 * PaintAhead takes such lists and works through them as a routine, pictures before labels.
 * Templates are read as authored component values, through a binding whose object slots are all
 * null.
 */
#include "platform/ui/PaintAhead.hpp"

#include <algorithm>

#include "platform/content/Authored.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/runtime/Application.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/SafeArea.hpp"

namespace {

void AddUnready(PictureList& pictures, const std::shared_ptr<const Sprite>& sprite) {
  if (!sprite || !sprite->texture || sprite->texture->ready()) return;
  const Texture* texture = sprite->texture.get();
  // Compared by texture, so two sprites cut from one sheet add one entry. An expired entry locks
  // to null and cannot match.
  bool listed = std::any_of(pictures.begin(), pictures.end(),
                            [texture](const auto& weak) { return weak.lock().get() == texture; });
  if (!listed) pictures.push_back(sprite->texture);
}

template <typename Shows>
std::shared_ptr<const Sprite> AuthoredSprite(const PreparedComponent& component, const InstanceBinding& none) {
  // The sprite pointer is returned by value, so it outlives the temporary component.
  auto shows = Authored<Shows>(component, none);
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

void ListAhead(const PreparedTree& tree, std::vector<TextAhead>& texts) {
  std::vector<GameObject*> noObjects(tree.nodes.size(), nullptr);
  InstanceBinding none(noObjects);
  // Each node's rectangle size in canvas units and its canvas's scale; none outside a canvas.
  struct Box {
    Vector2 size;
    float scale;
  };
  std::vector<std::optional<Box>> boxes(tree.nodes.size());
  for (size_t i = 0; i < tree.nodes.size(); ++i) {
    const PreparedNode& node = tree.nodes[i];
    // Reads the parent's finished box, so tree.nodes must hold parents before their children.
    std::optional<Box> box = node.parent >= 0 ? boxes[static_cast<size_t>(node.parent)] : std::nullopt;
    bool root = false;
    for (const PreparedComponent& component : node.components)
      if (auto canvas = Authored<Canvas>(component, none); canvas && !box) {
        // Only a canvas with no box above it starts one; a nested canvas keeps the outer scale. A
        // 1080x1920 screen at scale 2 gives a box of 540x960 units.
        float scale = canvas->ScaleFactorFor(Screen::width(), Screen::height());
        box = Box{{Screen::width() / scale, Screen::height() / scale}, scale};
        root = true;
      }
    for (const PreparedComponent& component : node.components) {
      if (!box) break;
      if (component.type->Is<SafeArea>()) box.reset();
      // A root canvas's own rectangle is the screen.
      else if (auto rect = root ? nullptr : Authored<RectTransform>(component, none))
        box->size = rect->RectSize({0, 0, box->size.x, box->size.y});
    }
    // Stored even when empty, so what lies under a safe area inherits no box.
    boxes[i] = box;
    if (!box) continue;
    for (const PreparedComponent& component : node.components)
      if (auto text = Authored<Text>(component, none))
        texts.push_back({text->font, text->text, text->fontSize,
                         TextBox{box->size.x, box->size.y, text->alignment, text->horizontalOverflow, text->lineSpacing},
                         box->scale});
  }
}

// The lists are taken by value so that they live in the routine's frame between its waits.
Routine PaintAhead(PictureList pictures, std::vector<TextAhead> texts) {
  auto unready = [](const std::weak_ptr<const Texture>& weak) {
    auto picture = weak.lock();
    return picture && !picture->ready();
  };
  for (const auto& weak : pictures) {
    if (!unready(weak)) continue;
    co_await NextFrame{};
    // Locked again because the picture may have been freed during the wait; no strong reference is
    // held across it.
    if (auto picture = weak.lock()) picture->coverage();  // paints it first; nothing when drawn meanwhile
  }
  for (const TextAhead& text : texts) {
    // Unlike a picture, each label takes its frame even if its glyphs are ready.
    co_await NextFrame{};
    text.Prepare();
  }
}
