#include "platform/render/SpriteRenderer.hpp"

#include "platform/content/Reflect.hpp"
#include "platform/runtime/Transform.hpp"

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
  return sprite->WorldBounds(toWorld);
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
