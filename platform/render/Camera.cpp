/*
 * Finds the main camera and converts between screen pixels and world space, building a CameraView
 * on each call so that the current screen size applies.
 */
#include "platform/render/Camera.hpp"

#include "platform/content/Reflect.hpp"
#include "platform/render/CameraView.hpp"
#include "platform/runtime/Application.hpp"
#include "platform/runtime/World.hpp"

Camera* Camera::main() {
  // Asked every frame drawn and on every tap; finding it walks every component of the world.
  struct Found {
    const World* world = nullptr;
    uint64_t version = 0;
    Camera* camera = nullptr;
  };
  thread_local Found found;
  World& world = World::Current();
  if (found.world == &world && found.version == world.componentsVersion()) return found.camera;
  // Stored as null before the search, so a world without an enabled camera is also walked just
  // once per version.
  found = {&world, world.componentsVersion(), nullptr};
  for (auto* c : world.FindObjectsOfType<Camera>())
    if (c->enabled()) return found.camera = c;
  return nullptr;
}

float Camera::aspect() const {
  // Dividing as floats keeps the fraction: 1920 by 1080 gives about 1.78, not 1. A height of 0
  // would divide by zero, hence the 1.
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
  // The view is orthographic, so rays from different pixels run parallel and differ only in
  // origin.
  return {origin, (transform().rotation() * Vector3{0, 0, 1}).Normalized()};
}

void Camera::Reflect(TypeBuilder<Camera>& t) {
  t.Field("orthographicSize", &Camera::orthographicSize)
      .Field("backgroundColor", &Camera::backgroundColor);
}

REGISTER_COMPONENT(Camera)
