/*
 * Builds a triangle strip from a list of points, and lets other code resize and set those points.
 * BuildStrip brings them to world space, drops repeats, measures the distance along the line, then
 * emits a pair of corners per remaining point and two triangles per segment. Width, colour and u
 * all follow the same distance fraction.
 */
#include "platform/render/LineRenderer.hpp"

#include <algorithm>

#include "platform/content/Reflect.hpp"

void LineRenderer::SetPositionCount(int count) {
  positions.resize(static_cast<size_t>(std::max(count, 0)));
}

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = position;
}

void LineRenderer::BuildStrip(LineStrip& strip) const {
  strip.corners.clear();
  strip.indices.clear();
  // World points without repeats: a zero-length step has no direction.
  std::vector<Vector3> points;
  points.reserve(positions.size());
  Matrix4x4 toWorld = useWorldSpace ? Matrix4x4{} : transform().localToWorldMatrix();
  for (const Vector3& p : positions) {
    Vector3 world = toWorld.MultiplyPoint(p);
    // Compared in x-y with the last point kept, so points differing only in z collapse into the
    // first.
    if (points.empty() || Vector2::Distance(Vector2(world), Vector2(points.back())) > 1e-6f)
      points.push_back(world);
  }
  if (points.size() < 2) return;
  std::vector<float> along(points.size(), 0.0f);
  for (size_t i = 1; i < points.size(); ++i)
    along[i] = along[i - 1] + Vector2::Distance(Vector2(points[i]), Vector2(points[i - 1]));
  float length = along.back();
  auto normalOf = [&](size_t from) {
    Vector2 d = Vector2(points[from + 1]) - Vector2(points[from]);
    d = d / d.Magnitude();
    return Vector2{-d.y, d.x};
  };
  // Sharp turns would throw the mitre far out; beyond this it is cut to this many half widths.
  constexpr float kMitreLimit = 4;
  for (size_t i = 0; i < points.size(); ++i) {
    // `length` is not zero here: at least two points remain, and neighbours are more than 1e-6
    // apart.
    float t = along[i] / length;
    float half = 0.5f * (startWidth + (endWidth - startWidth) * t);
    Vector2 normal = i == 0 ? normalOf(0) : normalOf(i - 1);
    float reach = half;
    if (i > 0 && i + 1 < points.size()) {
      Vector2 sum = normalOf(i - 1) + normalOf(i);
      float m = sum.Magnitude();
      if (m > 1e-4f) {
        Vector2 mitre = sum / m;
        // A right-angle turn has a dot product of 0.707, so the corner reaches 1.41 half widths.
        // When the line doubles back, the normals cancel and the incoming normal is kept.
        reach = std::min(half / std::max(Vector2::Dot(mitre, normal), 1e-4f), half * kMitreLimit);
        normal = mitre;
      }
    }
    Color color = Color::Lerp(startColor, endColor, t);
    Vector3 offset{normal.x * reach, normal.y * reach, 0};
    strip.corners.push_back({points[i] + offset, {t, 1}, color});
    strip.corners.push_back({points[i] - offset, {t, 0}, color});
  }
  for (uint32_t i = 0; i + 1 < points.size(); ++i) {
    // Point i owns corners 2i and 2i + 1. Segment 1 gives triangles 2, 3, 5 and 2, 5, 4.
    uint32_t l0 = 2 * i, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
    strip.indices.insert(strip.indices.end(), {l0, r0, r1, l0, r1, l1});
  }
}

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
  t.Field("positions", &LineRenderer::positions)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("material", &LineRenderer::material)
      .Field("sortingLayer", &LineRenderer::sortingLayer)
      .Field("sortingOrder", &LineRenderer::sortingOrder);
}

REGISTER_COMPONENT(LineRenderer)
