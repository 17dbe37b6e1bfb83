#pragma once
// Presses on 2D colliders, as a mouse-down on a collider: when the finger goes down, every active
// and enabled component implementing PointerDownTarget on the object of the topmost collider
// under it (Physics2D's order) hears OnMouseDown, once per press. The finger's screen position
// goes through the main camera; without a camera nothing is pressed. A press on a UI element
// that takes hits (a raycast target not behind a canvas group that lets hits through: a loading
// screen, a popup, its backdrop, a HUD control) stays with the UI and presses nothing here.
//
// Dispatch runs at the start of Update: a hidden kept object, made in the current engine when the
// first target is constructed, updates at order kExecutionOrder — after the UI event system and
// the game driver's pointer-on-UI flag (lower orders), before ordinary components (order 0) of
// the same frame.

#include "platform/runtime/Component.hpp"

class PointerDownTarget {
 public:
  virtual ~PointerDownTarget() = default;
  virtual void OnMouseDown() = 0;

 protected:
  PointerDownTarget();
};

class PointerDownDispatch : public Behaviour {
 public:
  static constexpr int kExecutionOrder = -50;
  int ExecutionOrder() const override { return kExecutionOrder; }

  // Makes the current engine's dispatch object when it has none (or lost it).
  static void Ensure();

 protected:
  void Update() override;
};
