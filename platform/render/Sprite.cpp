/*
 * Turns a content path without extension into a sprite, and works out a sprite's box in the world.
 * Loading tries a PNG, then an SVG drawing, then a JSON description, and the first one present
 * decides the result, even if it then fails to load. A drawing's text gives only its width; its
 * pixels come from a PNG rendered beforehand into the art folder. Textures are loaded through
 * sprites, so they accept the same paths.
 */
#include "platform/render/Sprite.hpp"

#include <cstdlib>
#include <regex>

#include "platform/content/ContentLibrary.hpp"
#include "platform/render/PngFile.hpp"
#include "platform/render/ProceduralSprite.hpp"

namespace {

std::shared_ptr<Sprite> FromPicture(PngFile::Loaded& image, const std::string& file) {
  auto sprite = std::make_shared<Sprite>();
  // The size must be read before the next line moves the texture out of the image.
  sprite->rect = {0, 0, image.texture->width(), image.texture->height()};
  sprite->texture = std::move(image.texture);
  sprite->name = std::filesystem::path(file).stem().string();
  return sprite;
}

// The width an SVG drawing declares on its root element, in pixels (at 100 a unit); 0 when it
// declares none or in another unit.
float DeclaredWidth(const std::string& svg) {
  // The whitespace required before "width" keeps stroke-width from matching, and [^>]* keeps the
  // search within the tag. The closing quote must follow the number or px, so "50%" and "10mm"
  // give no match and hence 0.
  static const std::regex kWidth(R"re(<svg\b[^>]*?\swidth\s*=\s*["']\s*([0-9]*\.?[0-9]+)\s*(px)?\s*["'])re");
  std::smatch match;
  if (!std::regex_search(svg, match, kWidth)) return 0;
  return std::strtof(match[1].str().c_str(), nullptr);
}

// A drawing of the pack: the PNG the build rendered from "<path>.svg" into the art folder, at the
// size the drawing declares (so the density it was rendered at does not change its world size).
AssetLoad<Sprite> FromDrawing(ContentLibrary& library, std::string_view path, const ContentLibrary::TextFile& svg) {
  float width = DeclaredWidth(svg.text);
  if (width <= 0) return {nullptr, svg.name + ": the drawing needs a width in pixels on its <svg> element"};
  std::string png = std::string(path) + ".png";
  ContentLibrary::FoundFile found = library.FindFile(library.artRoot(), png);
  if (!found.refused.empty()) return {nullptr, svg.name + ": " + found.refused};
  if (!found.path)
    return {nullptr, svg.name + ": not rendered (no " + (library.artRoot() / png).lexically_normal().string() +
                         "); build the target riddlet-art"};
  PngFile::Loaded image = PngFile::Load(*found.path);
  if (!image.texture) return {nullptr, found.path->string() + ": " + image.error};
  std::shared_ptr<Sprite> sprite = FromPicture(image, png);
  // A drawing declared 200 wide but rendered 400 wide gets 100 * 400 / 200 = 200 pixels per unit:
  // 400 pixels still span 2 units.
  sprite->pixelsPerUnit = 100.0f * static_cast<float>(sprite->rect.width) / width;
  return {std::move(sprite), {}};
}

}  // namespace

AssetLoad<Sprite> Sprite::LoadAsset(ContentLibrary& library, std::string_view path) {
  if (library.root().empty()) return {nullptr, "no content folder is set"};
  std::string png = std::string(path) + ".png";
  ContentLibrary::FoundFile found = library.FindFile(library.root(), png);
  if (!found.refused.empty()) return {nullptr, found.refused};
  if (found.path) {
    PngFile::Loaded image = PngFile::Load(*found.path);
    if (!image.texture) return {nullptr, png + ": " + image.error};
    return {FromPicture(image, png), {}};
  }
  // Only an error starting with "no file " lets the search go on to JSON; any other error is
  // returned, so an unreadable drawing isn't hidden by a later candidate. This relies on the
  // wording ReadText uses.
  if (ContentLibrary::TextFile svg = library.ReadText(path, {".svg"}); svg.error.empty())
    return FromDrawing(library, path, svg);
  else if (!svg.error.starts_with("no file "))
    return {nullptr, svg.error};
  ContentLibrary::TextFile json = library.ReadText(path, {".json"});
  if (!json.error.empty())
    return {nullptr, json.error.starts_with("no file ")
                         ? "no file " + png + ", " + std::string(path) + ".svg or " + std::string(path) + ".json"
                         : json.error};
  return ProceduralSprite::FromJson(library, json.text, json.name);
}

AssetLoad<Texture> Texture::LoadAsset(ContentLibrary& library, std::string_view path) {
  AssetLoad<Sprite> sprite = library.TryLoad<Sprite>(path);
  if (!sprite.asset) return {nullptr, sprite.error};
  // Shares the sprite's ownership, so the texture lives as long as either is used.
  return {std::shared_ptr<const Texture>(sprite.asset, sprite.asset->texture.get()), {}};
}

// Transforms all four corners, since under rotation any of them can be the extreme one. A 2 x 1
// sprite with its pivot at (0.5, 0.5) runs from (-1, -0.5) to (1, 0.5); turned a quarter about z,
// its box is 1 x 2.
Bounds Sprite::WorldBounds(const Matrix4x4& toWorld) const {
  Vector2 size = worldSize();
  float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
  Vector3 lo = toWorld.MultiplyPoint({x0, y0, 0}), hi = lo;
  for (Vector2 corner : {Vector2{x0 + size.x, y0}, Vector2{x0, y0 + size.y}, Vector2{x0 + size.x, y0 + size.y}}) {
    Vector3 p = toWorld.MultiplyPoint({corner.x, corner.y, 0});
    lo = Vector3::Min(lo, p);
    hi = Vector3::Max(hi, p);
  }
  // Centre and full size, not half extents.
  return {(lo + hi) * 0.5f, hi - lo};
}
