/*
 * Each collider turns its fields into a world shape through AddWorldShape, which scene queries
 * share with bounds and OverlapPoint. Those two build a list of one shape per call and keep
 * nothing. Enabling and disabling moves a collider in and out of the current ColliderSet.
 */
#include "platform/physics/Collider2D.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/content/Reflect.hpp"
#include "platform/log/Log.hpp"
#include "platform/physics/Shape2D.hpp"

namespace {

// The length of a matrix column is the scale along that axis, whatever the rotation: x scale 2
// turned by 30 degrees gives (1.73, 1, 0), length 2.
float AxisLength(const Matrix4x4& m, int column) {
  return Vector3{m.At(0, column), m.At(1, column), m.At(2, column)}.Magnitude();
}

}  // namespace

Bounds Collider2D::bounds() const {
  Matrix4x4 toWorld = transform().localToWorldMatrix();
  float z = toWorld.At(2, 3);
  ShapeList2D shape;
  // Without a shape the bounds shrink to a point of zero size at the object's position.
  if (!AddWorldShape(toWorld, shape)) return {{toWorld.At(0, 3), toWorld.At(1, 3), z}, {}};
  const Box2D& box = shape.box(0);
  return {Vector3((box.min + box.max) * 0.5f) + Vector3{0, 0, z}, Vector3(box.max - box.min)};
}

bool Collider2D::OverlapPoint(Vector2 world) const {
  ShapeList2D shape;
  return AddWorldShape(transform().localToWorldMatrix(), shape) && shape.Overlaps(0, world, 0);
}

void Collider2D::OnEnable() {
  // Remembered so that OnDisable leaves the set that was joined, whatever Current() returns by
  // then.
  set_ = &ColliderSet<Collider2D>::Current();
  set_->Add(this);
}

void Collider2D::OnDisable() {
  if (set_) set_->Remove(this);
  set_ = nullptr;
}

bool BoxCollider2D::AddWorldShape(const Matrix4x4& toWorld, ShapeList2D& out) const {
  Vector2 h = size * 0.5f;
  std::array<Vector2, 4> corners{Vector2{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  out.AddPolygon(corners, offset, toWorld);
  return true;
}

bool CircleCollider2D::AddWorldShape(const Matrix4x4& toWorld, ShapeList2D& out) const {
  // The offset goes through the whole matrix, the radius only through this factor: radius 0.5
  // under scale (2, 3) becomes 1.5.
  float scale = std::max(AxisLength(toWorld, 0), AxisLength(toWorld, 1));
  out.AddCircle(Vector2(toWorld.MultiplyPoint(Vector3(offset))), std::max(radius, 0.0f) * scale);
  return true;
}

bool PolygonCollider2D::AddWorldShape(const Matrix4x4& toWorld, ShapeList2D& out) const {
  if (points.size() < 3) {
    if (!reportedTooFewPoints_)
      Log::Warning("PolygonCollider2D on '" + transform().Path() + "' has " +
                   std::to_string(points.size()) + " points; it needs at least 3 to be hit");
    // Never reset, so the warning does not return each time the shape is asked for again.
    reportedTooFewPoints_ = true;
    return false;
  }
  out.AddPolygon(points, offset, toWorld);
  return true;
}

void Collider2D::Reflect(TypeBuilder<Collider2D>& t) { t.Field("offset", &Collider2D::offset); }

void BoxCollider2D::Reflect(TypeBuilder<BoxCollider2D>& t) {
  t.Base<Collider2D>().Field("size", &BoxCollider2D::size);
}

void CircleCollider2D::Reflect(TypeBuilder<CircleCollider2D>& t) {
  t.Base<Collider2D>().Field("radius", &CircleCollider2D::radius);
}

void PolygonCollider2D::Reflect(TypeBuilder<PolygonCollider2D>& t) {
  t.Base<Collider2D>().Field("points", &PolygonCollider2D::points);
}

REGISTER_COMPONENT(BoxCollider2D)
REGISTER_COMPONENT(CircleCollider2D)
REGISTER_COMPONENT(PolygonCollider2D)
