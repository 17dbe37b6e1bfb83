#pragma once
// Turns the finger into UI clicks and drags. A press goes to the topmost UI element under the
// finger; the nearest button or toggle on it or above it takes the press (when that one is not
// interactable, nothing does) and shows it pressed. A release over the same one clicks it. When
// the finger moves dragThreshold pixels or more and a drag handler (a scroll list) is on the
// pressed element or above it, the press turns into a drag of that handler and clicks nothing.
//
// A scene has one; only the first active one acts. It runs before the game's own updates, so a
// click's effects are in place when they run.

#include "platform/math/Vector.hpp"
#include "platform/runtime/Component.hpp"

template <typename T>
class TypeBuilder;
class Selectable;

// Follows a dragging finger; deltas are screen pixels.
class UiDragHandler {
 public:
  virtual ~UiDragHandler() = default;
  virtual void OnBeginDrag() {}
  virtual void OnDrag(Vector2 screenDelta) = 0;
  virtual void OnEndDrag() {}
};

class EventSystem : public Behaviour {
 public:
  float dragThreshold = 10;

  static EventSystem* current();
  int ExecutionOrder() const override { return -1000; }

  static void Reflect(TypeBuilder<EventSystem>& t);

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void Press(Vector2 point);
  void Move(Vector2 point);
  void Release(Vector2 point);
  void Cancel();

  bool tracking_ = false;  // a press began on this system and has not ended
  Ref<Selectable> pressed_;
  Ref<Component> dragTarget_;  // a component that is a UiDragHandler
  bool dragging_ = false;
  Vector2 pressPoint_, lastPoint_;
};
