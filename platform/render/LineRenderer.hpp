#pragma once
// A polyline in the world, with width and colour running from its first point to its last, sorted
// with the sprites. Its material's texture is stretched once along the whole line (u from 0 at the
// first point to 1 at the last, v across), before the material's scale and offset.

#include <cstdint>
#include <vector>

#include "platform/math/Vector.hpp"
#include "platform/render/Material.hpp"
#include "platform/runtime/Component.hpp"

template <typename T>
class TypeBuilder;

// A line as triangles in world space: two corners per point, left and right of the direction of
// travel in the x-y plane (joints are mitred), u from 0 to 1 along the line, v 1 on the left and 0
// on the right, the colour interpolated by the distance along the line.
struct LineStrip {
  struct Corner {
    Vector3 position;
    Vector2 uv;
    Color color;
  };
  std::vector<Corner> corners;
  std::vector<uint32_t> indices;  // three per triangle
};

class LineRenderer : public Component {
 public:
  std::vector<Vector3> positions;
  float startWidth = 0.1f, endWidth = 0.1f;
  Color startColor, endColor;
  bool useWorldSpace = true;  // false: positions are in the object's local space
  Material material;
  int sortingLayer = 0;
  int sortingOrder = 0;

  int positionCount() const { return static_cast<int>(positions.size()); }
  // Grows with points at the origin, or drops points from the end.
  void SetPositionCount(int count);
  void SetPosition(int index, Vector3 position);  // ignored outside the points
  // Empty with fewer than two distinct points. Reuses the strip's storage.
  void BuildStrip(LineStrip& strip) const;

  static void Reflect(TypeBuilder<LineRenderer>& t);
};
