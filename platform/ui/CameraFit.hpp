#pragma once
// Fits a camera's view to a part of the screen, whatever the screen's shape: the orthographic size
// and the place of the camera on its object are set so that the world area `area` (its x and y)
// shows whole, as large as it fits and centred, inside the screen rectangle of the UI element
// `viewport` — the play area between a HUD's top and bottom bars — or the whole screen when that
// is unset. The viewport counts also while it is hidden, so the view holds still when a HUD hides.
//
// It refits at the start of every frame, before the UI and the game read the finger, so taps,
// drawing and the picture all see the same view after the window changes size.

#include "platform/math/Bounds.hpp"
#include "platform/runtime/Component.hpp"
#include "platform/runtime/Object.hpp"

template <typename T>
class TypeBuilder;
class RectTransform;

class CameraFit final : public Behaviour {
 public:
  static constexpr int kExecutionOrder = -2000;

  Bounds area{{0, 0, 0}, {10, 10, 0}};
  Ref<RectTransform> viewport;

  int ExecutionOrder() const override { return kExecutionOrder; }
  // Fits the camera on this object now; nothing without one.
  void Fit();

  static void Reflect(TypeBuilder<CameraFit>& t);

 protected:
  void OnEnable() override { Fit(); }
  void Update() override { Fit(); }
};
