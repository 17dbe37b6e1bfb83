/*
 * Stores circles and polygons as world-space shapes with bounding boxes, and tests them exactly
 * against a circle. Polygon corners of all shapes share one array, where each shape owns a run; a
 * count of 0 marks a circle.
 */
#include "platform/physics/Shape2D.hpp"

#include <algorithm>

namespace {

float DistanceSquaredToSegment(Vector2 p, Vector2 a, Vector2 b) {
  Vector2 ab = b - a, ap = p - a;
  float length2 = Vector2::Dot(ab, ab);
  // Clamping keeps the nearest point between the ends; an edge of zero length is treated as the
  // point a.
  float t = length2 > 0 ? std::clamp(Vector2::Dot(ap, ab) / length2, 0.0f, 1.0f) : 0.0f;
  Vector2 d = ap - ab * t;
  return Vector2::Dot(d, d);
}

}  // namespace

void ShapeList2D::Clear() {
  shapes_.clear();
  points_.clear();
}

void ShapeList2D::AddCircle(Vector2 center, float radius) {
  Vector2 r{radius, radius};
  shapes_.push_back({{center - r, center + r}, center, radius, 0, 0});
}

void ShapeList2D::AddPolygon(std::span<const Vector2> points, Vector2 offset,
                             const Matrix4x4& toWorld) {
  Shape shape;
  // Taken before the corners are appended, so it is the index of the first one.
  shape.first = static_cast<uint32_t>(points_.size());
  shape.count = static_cast<uint32_t>(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    Vector2 p(toWorld.MultiplyPoint(Vector3(points[i] + offset)));
    points_.push_back(p);
    if (i == 0) {
      shape.box = {p, p};
    } else {
      shape.box.min = {std::min(shape.box.min.x, p.x), std::min(shape.box.min.y, p.y)};
      shape.box.max = {std::max(shape.box.max.x, p.x), std::max(shape.box.max.y, p.y)};
    }
  }
  shapes_.push_back(shape);
}

bool ShapeList2D::Overlaps(size_t i, Vector2 center, float radius) const {
  const Shape& s = shapes_[i];
  if (s.count == 0) {
    Vector2 d = center - s.center;
    float reach = s.radius + radius;
    return Vector2::Dot(d, d) <= reach * reach;
  }
  // Inside by the crossing rule (any winding, concave too), or within the radius of an edge.
  const Vector2* p = points_.data() + s.first;
  float radius2 = radius * radius;
  bool inside = false;
  for (uint32_t k = 0, prev = s.count - 1; k < s.count; prev = k++) {
    Vector2 a = p[prev], b = p[k];
    // An edge counts only when its ends lie on different sides of center.y, so a shared corner is
    // not counted twice and b.y - a.y is never 0 in the division.
    if ((a.y > center.y) != (b.y > center.y) &&
        center.x < a.x + (center.y - a.y) * (b.x - a.x) / (b.y - a.y))
      inside = !inside;
    if (DistanceSquaredToSegment(center, a, b) <= radius2) return true;
  }
  return inside;
}
