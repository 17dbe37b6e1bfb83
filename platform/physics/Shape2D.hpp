#pragma once
// Collider shapes in world space on the xy plane, packed for queries: circles and closed polygons
// (a box is a four-point polygon, exact under rotation, scale and shear). Touching counts as
// overlapping.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/Vector.hpp"

struct Box2D {
  Vector2 min, max;
  bool Overlaps(const Box2D& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }
};

class ShapeList2D {
 public:
  void Clear();
  void AddCircle(Vector2 center, float radius);
  // At least three points in the collider's space, moved by `offset` and then by `toWorld`.
  void AddPolygon(std::span<const Vector2> points, Vector2 offset, const Matrix4x4& toWorld);

  size_t size() const { return shapes_.size(); }
  const Box2D& box(size_t i) const { return shapes_[i].box; }
  // Whether shape i and the circle share a point; a radius of 0 asks about the point alone.
  bool Overlaps(size_t i, Vector2 center, float radius) const;

 private:
  struct Shape {
    Box2D box;
    Vector2 center;  // circles
    float radius = 0;
    uint32_t first = 0, count = 0;  // polygons: points_[first, first + count); 0 for a circle
  };
  std::vector<Shape> shapes_;
  std::vector<Vector2> points_;
};
