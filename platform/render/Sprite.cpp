/*
 * Turns a content path into a sprite and works out the world box of a placed one. A PNG is tried
 * first, and the JSON description only when no such file exists: a PNG that fails to decode is an
 * error, not a reason to fall back. Textures load through the library's sprite load, so they
 * follow the same route and report the same errors.
 */
#include "platform/render/Sprite.hpp"

#include "platform/content/ContentLibrary.hpp"
#include "platform/io/SafePath.hpp"
#include "platform/render/PngFile.hpp"
#include "platform/render/ProceduralSprite.hpp"

AssetLoad<Sprite> Sprite::LoadAsset(ContentLibrary& library, std::string_view path) {
  if (library.root().empty()) return {nullptr, "no content folder is set"};
  std::string png = std::string(path) + ".png";
  SafePathResult resolved = ResolveInside(library.root(), png);
  if (!resolved.path) return {nullptr, resolved.error};
  std::error_code ec;
  if (std::filesystem::is_regular_file(*resolved.path, ec)) {
    PngFile::Loaded image = PngFile::Load(*resolved.path);
    if (!image.texture) return {nullptr, png + ": " + image.error};
    auto sprite = std::make_shared<Sprite>();
    // The size has to be read before the next line moves the texture out of image.
    sprite->rect = {0, 0, image.texture->width(), image.texture->height()};
    sprite->texture = std::move(image.texture);
    sprite->name = std::filesystem::path(png).stem().string();
    return {std::move(sprite), {}};
  }
  ContentLibrary::TextFile json = library.ReadText(path, {".json"});
  // Only a missing file is reworded, to name both forms that were tried; this depends on the
  // library's message starting with "no file ".
  if (!json.error.empty())
    return {nullptr, json.error.starts_with("no file ")
                         ? "no file " + png + " or " + std::string(path) + ".json"
                         : json.error};
  return ProceduralSprite::FromJson(library, json.text, json.name);
}

AssetLoad<Texture> Texture::LoadAsset(ContentLibrary& library, std::string_view path) {
  AssetLoad<Sprite> sprite = library.TryLoad<Sprite>(path);
  if (!sprite.asset) return {nullptr, sprite.error};
  // Shares the sprite's ownership, so the texture lives as long as either is used.
  return {std::shared_ptr<const Texture>(sprite.asset, sprite.asset->texture.get()), {}};
}

Bounds Sprite::WorldBounds(const Matrix4x4& toWorld) const {
  Vector2 size = worldSize();
  // The rect's bottom-left as seen from the pivot: 200 x 100 pixels at 100 per unit with a centred
  // pivot give x0 = -1, y0 = -0.5.
  float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
  Vector3 lo = toWorld.MultiplyPoint({x0, y0, 0}), hi = lo;
  for (Vector2 corner : {Vector2{x0 + size.x, y0}, Vector2{x0, y0 + size.y}, Vector2{x0 + size.x, y0 + size.y}}) {
    Vector3 p = toWorld.MultiplyPoint({corner.x, corner.y, 0});
    lo = Vector3::Min(lo, p);
    hi = Vector3::Max(hi, p);
  }
  return {(lo + hi) * 0.5f, hi - lo};
}
