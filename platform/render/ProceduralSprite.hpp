#pragma once
// Sprites described in JSON and painted at load time, so the content pack needs no binary art:
//
//   { "shape": "roundRect", "size": [240, 120], "radius": 30,
//     "fill": "#ffcc00", "outline": "#000000", "outlineWidth": 6,
//     "text": "?", "textColor": "#ffffff", "textSize": 80, "font": "Fonts/Title",
//     "pivot": [0.5, 0.5], "pixelsPerUnit": 100, "filter": "bilinear", "wrap": "clamp" }
//
// shape: rect | roundRect (radius) | circle (the largest that fits) | ellipse | polygon ("points":
// [[x, y], ...] in pixels from the bottom-left corner) | star ("points": how many, "innerRatio":
// inner radius / outer radius, default 0.5). Only "shape" and "size" are required; the fill is
// white, the outline lies inside the shape's edge, the text's ink is centred (DejaVuSans unless a
// content font is named, size 0.6 x the smaller side unless given). Edges are anti-aliased.
//
// The first mistake fails the sprite, reported as "<file>: <JSON pointer>: expected ..., got ...".

#include <string>
#include <string_view>

#include "platform/content/Asset.hpp"
#include "platform/render/Sprite.hpp"

namespace ProceduralSprite {

constexpr int kMaxSide = 4096;

AssetLoad<Sprite> FromJson(ContentLibrary& library, std::string_view text, const std::string& file);

}  // namespace ProceduralSprite
