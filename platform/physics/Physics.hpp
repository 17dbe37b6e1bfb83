#pragma once
// 3D ray casts against the mesh colliders of active objects whose collider is enabled.

#include <limits>

#include "platform/math/Vector.hpp"
#include "platform/render/Camera.hpp"

class MeshCollider;

struct RaycastHit {
  Vector3 point;         // in world space
  float distance = 0;    // from the ray's origin, in world units
  Vector2 textureCoord;  // the mesh's uv, interpolated across the triangle
  Vector3 normal;        // of the triangle, on the side the ray came from
  MeshCollider* collider = nullptr;
  int triangleIndex = -1;  // of the mesh's triangles (indices 3i, 3i + 1, 3i + 2)
};

class Physics {
 public:
  // The nearest hit no farther than maxDistance along the ray; on equal distances, the collider
  // whose object was created first. The direction need not be of unit length.
  static bool Raycast(const Ray& ray, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity());
};
