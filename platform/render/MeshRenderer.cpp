/*
 * Gives the renderer's material and two sorting numbers their reflected names, then registers the
 * component type.
 */
#include "platform/render/MeshRenderer.hpp"

#include "platform/content/Reflect.hpp"

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
  t.Field("material", &MeshRenderer::material)
      .Field("sortingLayer", &MeshRenderer::sortingLayer)
      .Field("sortingOrder", &MeshRenderer::sortingOrder);
}

REGISTER_COMPONENT(MeshRenderer)
