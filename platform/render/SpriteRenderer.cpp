/*
 * Registers the sprite renderer with its reflected fields and computes the world box of its
 * picture from the transform's current matrix.
 */
#include "platform/render/SpriteRenderer.hpp"

#include "platform/content/Reflect.hpp"
#include "platform/runtime/Transform.hpp"

// Stands ahead of Reflect because a specialisation must be declared before anything instantiates
// the template for this type.
template <>
struct EnumNames<SpriteMaskInteraction> {
  static constexpr std::pair<std::string_view, SpriteMaskInteraction> values[] = {
      {"None", SpriteMaskInteraction::None},
      {"VisibleInsideMask", SpriteMaskInteraction::VisibleInsideMask},
      {"VisibleOutsideMask", SpriteMaskInteraction::VisibleOutsideMask}};
};

Bounds SpriteRenderer::bounds() const {
  const Matrix4x4 toWorld = transform().localToWorldMatrix();
  if (!sprite) return {toWorld.MultiplyPoint({0, 0, 0}), {}};
  Vector2 size = sprite->worldSize();
  float x0 = -sprite->pivot.x * size.x, y0 = -sprite->pivot.y * size.y;
  Vector3 lo = toWorld.MultiplyPoint({x0, y0, 0}), hi = lo;
  // All four corners are transformed because a rotation can make any of them the extreme one: a 1
  // x 1 sprite turned by 45 degrees needs a box about 1.41 wide and high.
  for (Vector2 corner : {Vector2{x0 + size.x, y0}, Vector2{x0, y0 + size.y}, Vector2{x0 + size.x, y0 + size.y}}) {
    Vector3 p = toWorld.MultiplyPoint({corner.x, corner.y, 0});
    lo = Vector3::Min(lo, p);
    hi = Vector3::Max(hi, p);
  }
  return {(lo + hi) * 0.5f, hi - lo};
}

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& t) {
  t.Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("sortingLayer", &SpriteRenderer::sortingLayer)
      .Field("sortingOrder", &SpriteRenderer::sortingOrder)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY)
      .Field("maskInteraction", &SpriteRenderer::maskInteraction);
}

REGISTER_COMPONENT(SpriteRenderer)
