#include "platform/render/Camera.hpp"

#include "platform/content/Reflect.hpp"
#include "platform/runtime/Application.hpp"
#include "platform/runtime/World.hpp"

Camera* Camera::main() {
  for (auto* c : FindObjectsOfType<Camera>())
    if (c->enabled()) return c;
  return nullptr;
}

float Camera::aspect() const {
  return Screen::height() > 0
             ? static_cast<float>(Screen::width()) / static_cast<float>(Screen::height())
             : 1.0f;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  float halfH = orthographicSize, halfW = orthographicSize * aspect();
  Vector3 local{(screen.x / w * 2 - 1) * halfW, (1 - screen.y / h * 2) * halfH, screen.z};
  return transform().TransformPoint(local);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  float halfH = orthographicSize, halfW = orthographicSize * aspect();
  Vector3 local = transform().InverseTransformPoint(world);
  return {(local.x / halfW + 1) * 0.5f * w, (1 - local.y / halfH) * 0.5f * h, local.z};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  Vector3 origin = ScreenToWorldPoint(Vector3(screen));
  return {origin, (transform().rotation() * Vector3{0, 0, 1}).Normalized()};
}

void Camera::Reflect(TypeBuilder<Camera>& t) {
  t.Field("orthographicSize", &Camera::orthographicSize)
      .Field("backgroundColor", &Camera::backgroundColor);
}

REGISTER_COMPONENT(Camera)
