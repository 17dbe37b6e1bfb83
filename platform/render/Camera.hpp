#pragma once
// An orthographic camera: what part of the world the screen shows. Screen points are pixels with
// the origin at the top-left corner; z of a screen point is the distance in front of the camera.

#include "platform/math/Vector.hpp"
#include "platform/runtime/Component.hpp"

struct Ray {
  Vector3 origin;
  Vector3 direction;
};

template <typename T>
class TypeBuilder;

class Camera : public Behaviour {
 public:
  float orthographicSize = 5;  // half the height of the view in world units
  Color backgroundColor{0.1f, 0.1f, 0.12f, 1};

  // The first active camera in creation order, or null.
  static Camera* main();

  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Ray ScreenPointToRay(Vector2 screen) const;
  float aspect() const;

  static void Reflect(TypeBuilder<Camera>& t);
};
