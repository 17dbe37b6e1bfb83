/*
 * Finds the main camera and converts between screen and world points. Each conversion builds a
 * CameraView from the current screen size and transform, so a resize or a camera move counts at
 * once.
 */
#include "platform/render/Camera.hpp"

#include "platform/content/Reflect.hpp"
#include "platform/render/CameraView.hpp"
#include "platform/runtime/Application.hpp"
#include "platform/runtime/World.hpp"

Camera* Camera::main() {
  for (auto* c : FindObjectsOfType<Camera>())
    if (c->enabled()) return c;
  return nullptr;
}

float Camera::aspect() const {
  // A screen without height gives 1 instead of a division by zero.
  return Screen::height() > 0
             ? static_cast<float>(Screen::width()) / static_cast<float>(Screen::height())
             : 1.0f;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return CameraView(*this, Screen::width(), Screen::height()).PixelToWorld(screen);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  return CameraView(*this, Screen::width(), Screen::height()).WorldToPixel(world);
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  Vector3 origin = ScreenToWorldPoint(Vector3(screen));
  // The view is orthographic, so the direction is the same for every pixel and only the origin
  // moves.
  return {origin, (transform().rotation() * Vector3{0, 0, 1}).Normalized()};
}

void Camera::Reflect(TypeBuilder<Camera>& t) {
  t.Field("orthographicSize", &Camera::orthographicSize)
      .Field("backgroundColor", &Camera::backgroundColor);
}

REGISTER_COMPONENT(Camera)
