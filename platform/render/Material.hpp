#pragma once
// How a line or a mesh is painted: a main texture (none: plain colour) placed by a scale and an
// offset of its coordinates (uv * textureScale + textureOffset), tinted by a colour. Each
// renderer holds its own, so changing one line's material changes only that line. Authored as
//   "material": { "mainTexture": "Sprites/dash", "textureScale": [4, 1], "color": "#ffffff" }

#include <memory>

#include "platform/math/Vector.hpp"
#include "platform/render/Texture.hpp"

template <typename S>
class StructBuilder;

struct Material {
  std::shared_ptr<const Texture> mainTexture;
  Vector2 textureScale{1, 1};
  Vector2 textureOffset{0, 0};
  Color color;

  Vector2 Transform(Vector2 uv) const {
    return {uv.x * textureScale.x + textureOffset.x, uv.y * textureScale.y + textureOffset.y};
  }

  static void Reflect(StructBuilder<Material>& s);
};
