#include "platform/render/SpriteRenderer.hpp"

#include "platform/content/Reflect.hpp"

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& t) {
  t.Field("color", &SpriteRenderer::color)
      .Field("sortingLayer", &SpriteRenderer::sortingLayer)
      .Field("sortingOrder", &SpriteRenderer::sortingOrder)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY);
}

REGISTER_COMPONENT(SpriteRenderer)
