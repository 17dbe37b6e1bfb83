#pragma once
// 2D collider shapes on objects: box, circle and polygon. A shape follows its object's full
// transform (position, rotation and scale of the object and its parents) projected on the xy
// plane: boxes and polygons exactly, a circle by the larger of its x and y scale.
// Scene queries are in Physics2D.hpp.

#include <vector>

#include "platform/math/Bounds.hpp"
#include "platform/math/Vector.hpp"
#include "platform/physics/ColliderSet.hpp"
#include "platform/runtime/Component.hpp"

class ShapeList2D;
template <typename T>
class TypeBuilder;

class Collider2D : public Behaviour {
 public:
  Vector2 offset;  // of the shape, in the object's space

  // The world axis-aligned box around the shape, at the object's world z (zero depth), from the
  // transform as it is now.
  Bounds bounds() const;
  // Whether the world point is on the shape (its edge counts), from the transform as it is now.
  bool OverlapPoint(Vector2 world) const;

  // Adds the shape through `toWorld` (the object's local-to-world matrix); false, and nothing
  // added, when the shape has no area to hit.
  virtual bool AddWorldShape(const Matrix4x4& toWorld, ShapeList2D& out) const = 0;

  static void Reflect(TypeBuilder<Collider2D>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  ColliderSet<Collider2D>* set_ = nullptr;  // the set it joined while enabled
};

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size{1, 1};

  bool AddWorldShape(const Matrix4x4& toWorld, ShapeList2D& out) const override;
  static void Reflect(TypeBuilder<BoxCollider2D>& t);
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;  // a negative one counts as zero

  bool AddWorldShape(const Matrix4x4& toWorld, ShapeList2D& out) const override;
  static void Reflect(TypeBuilder<CircleCollider2D>& t);
};

class PolygonCollider2D : public Collider2D {
 public:
  // The outline in the object's space, closed from the last point back to the first; any winding,
  // concave allowed. Fewer than three points is no shape (reported once).
  std::vector<Vector2> points;

  bool AddWorldShape(const Matrix4x4& toWorld, ShapeList2D& out) const override;
  static void Reflect(TypeBuilder<PolygonCollider2D>& t);

 private:
  mutable bool reportedTooFewPoints_ = false;
};
