/*
 * Turns the pointer state of each frame into presses, drags and clicks. Update runs Press, Move
 * and Release in that order, and they share pressed_, dragTarget_ and dragging_ until Cancel
 * clears them. Starting a drag drops pressed_, so one touch cannot both drag and click.
 */
#include "platform/ui/EventSystem.hpp"

#include "platform/content/Reflect.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/ui/Selectable.hpp"
#include "platform/ui/UiRaycaster.hpp"

namespace {

// The first active and enabled component of type T on the object or above it.
template <typename T>
Component* Nearest(GameObject* from) {
  // The result is a Component because T may be a plain interface such as UiDragHandler; callers
  // cast it back.
  for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent())
    for (const auto& component : t->gameObject().components())
      if (!component->IsDestroyed() && dynamic_cast<T*>(component.get()) &&
          component->isActiveAndEnabled())
        return component.get();
  return nullptr;
}

GameObject* TopmostAt(Vector2 point) {
  auto hits = UiRaycaster::RaycastAll(point);
  return hits.empty() ? nullptr : hits.front().gameObject;
}

}  // namespace

EventSystem* EventSystem::current() { return FindObjectOfType<EventSystem>(); }

void EventSystem::Update() {
  const InputState& input = Engine::Current().input();
  // Idle frames leave here, before current() has to search for the active system.
  if (!input.pointerDown() && !tracking_) return;
  if (current() != this) return;
  Vector2 point = input.pointerPosition();
  if (input.pointerDown()) Press(point);
  if (tracking_) Move(point);
  if (input.pointerUp() && tracking_) Release(point);
}

void EventSystem::Press(Vector2 point) {
  Cancel();
  tracking_ = true;
  pressPoint_ = lastPoint_ = point;
  GameObject* top = TopmostAt(point);
  if (auto* selectable = static_cast<Selectable*>(Nearest<Selectable>(top));
      selectable && selectable->IsInteractable()) {
    pressed_ = selectable;
    selectable->SetPressed(true);
  }
  dragTarget_ = Nearest<UiDragHandler>(top);
}

void EventSystem::Move(Vector2 point) {
  // The first OnDrag carries the movement since the previous Move, not the whole distance from the
  // press point.
  if (!dragging_ && dragTarget_ && Vector2::Distance(point, pressPoint_) >= dragThreshold) {
    dragging_ = true;
    if (pressed_) pressed_->SetPressed(false);
    pressed_.Reset();
    dynamic_cast<UiDragHandler&>(*dragTarget_).OnBeginDrag();
  }
  if (dragging_ && dragTarget_ && point != lastPoint_)
    dynamic_cast<UiDragHandler&>(*dragTarget_).OnDrag(point - lastPoint_);
  lastPoint_ = point;
}

void EventSystem::Release(Vector2 point) {
  // Copied first because Cancel resets both members; the element is also shown released before its
  // click runs.
  Ref<Selectable> pressed = pressed_;
  bool dragged = dragging_;
  Cancel();
  if (dragged || !pressed || !pressed->IsInteractable()) return;
  if (Nearest<Selectable>(TopmostAt(point)) == pressed.get()) pressed->Click();
}

void EventSystem::Cancel() {
  // OnEndDrag goes out only when OnBeginDrag did, including when the system is disabled in
  // mid-drag.
  if (dragging_ && dragTarget_) dynamic_cast<UiDragHandler&>(*dragTarget_).OnEndDrag();
  if (pressed_) pressed_->SetPressed(false);
  pressed_.Reset();
  dragTarget_.Reset();
  dragging_ = false;
  tracking_ = false;
}

void EventSystem::OnDisable() { Cancel(); }

void EventSystem::Reflect(TypeBuilder<EventSystem>& t) {
  t.Field("dragThreshold", &EventSystem::dragThreshold);
}

REGISTER_COMPONENT(EventSystem)
