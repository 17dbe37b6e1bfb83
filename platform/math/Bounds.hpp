#pragma once
// An axis-aligned box: a centre and a full size along each axis.

#include "platform/math/Vector.hpp"

struct Bounds {
  Vector3 center{};
  Vector3 size{};

  constexpr Vector3 extents() const { return size * 0.5f; }
  constexpr Vector3 min() const { return center - extents(); }
  constexpr Vector3 max() const { return center + extents(); }
  constexpr bool Contains(Vector3 p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  constexpr bool operator==(const Bounds&) const = default;
};
