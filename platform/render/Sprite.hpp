#pragma once
// A region of a texture drawn in the world: its pivot is where the object's position sits.
//
// As content, "Sprites/tick" is Sprites/tick.png (the whole picture, pivot at its centre, 100
// pixels per unit); else Sprites/tick.svg, a drawing the build renders to PNG (cmake/Art.cmake),
// as large in the world as its width and height say at 100 pixels a unit; else Sprites/tick.json,
// a picture described by its shape (ProceduralSprite.hpp).

#include <memory>
#include <string>
#include <string_view>

#include "platform/content/Asset.hpp"
#include "platform/math/Bounds.hpp"
#include "platform/math/Vector.hpp"
#include "platform/render/Texture.hpp"

struct Sprite {
  std::shared_ptr<Texture> texture;
  PixelRect rect;             // inside the texture; y counts from its top row
  Vector2 pivot{0.5f, 0.5f};  // 0..1 from the rect's bottom-left
  float pixelsPerUnit = 100;
  std::string name;
  Vector2 worldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }

  // The world box around the sprite placed by `toWorld` (an object's local-to-world matrix).
  Bounds WorldBounds(const Matrix4x4& toWorld) const;

  static constexpr std::string_view kAssetKind = "a sprite";
  static AssetLoad<Sprite> LoadAsset(ContentLibrary& library, std::string_view path);
};
