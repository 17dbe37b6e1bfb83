#include "platform/render/LineRenderer.hpp"

#include "platform/content/Reflect.hpp"

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
  t.Field("positions", &LineRenderer::positions)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace);
}

REGISTER_COMPONENT(LineRenderer)
