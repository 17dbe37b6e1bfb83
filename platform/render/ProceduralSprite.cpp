/*
 * Turns a JSON description of a simple shape, with optional outline and text, into a sprite.
 * Reader checks the description into a plain Description, and FromJson builds the sprite around a
 * texture that holds a copy of it. The pixels come later, when the texture asks for them: Paint
 * evaluates a signed distance field, negative inside the shape, and derives fill, outline and soft
 * edge from that one number, then draws the text on top. Mistakes in the JSON, a missing font
 * included, are thus reported at load and not when painting.
 */
#include "platform/render/ProceduralSprite.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/content/ContentLibrary.hpp"
#include "platform/content/JsonDocument.hpp"
#include "platform/log/Log.hpp"
#include "platform/math/ColorText.hpp"
#include "platform/render/Font.hpp"
#include "platform/render/Rasterizer.hpp"

namespace {

using Json = nlohmann::json;

enum class Shape { Rect, RoundRect, Circle, Ellipse, Polygon, Star };

// The checked form of the JSON. The defaults here are what an omitted optional member means, since
// the reader writes a field just when its member is present.
struct Description {
  Shape shape = Shape::Rect;
  int width = 0, height = 0;
  // Read for rounded rectangles alone; a plain rect keeps 0, which lets both share one distance
  // formula.
  float radius = 0;
  std::vector<Vector2> polygon;  // image space: y down
  int starPoints = 5;
  float innerRatio = 0.5f;
  Color fill = Color::White();
  // Clear by default: an outline appears when both its alpha and its width are above zero.
  Color outline = Color::Clear();
  float outlineWidth = 0;
  std::string text;
  Color textColor = Color::White();
  // 0 stands for a size derived from the picture's shorter side, see DrawText.
  float textSize = 0;
  // Null stands for the default font.
  std::shared_ptr<const Font> font;
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
  TextureFilter filter = TextureFilter::Bilinear;
  TextureWrap wrap = TextureWrap::Clamp;
};

// Names a JSON value for the "got ..." half of a message. Containers are summed up and strings
// shortened, so a large value cannot flood the log.
std::string Describe(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::string:
      return "\"" + Log::Excerpt(v.get<std::string>()) + "\"";
    case Json::value_t::array:
      return "an array of " + std::to_string(v.size());
    case Json::value_t::object:
      return "an object";
    default:
      return v.dump();
  }
}

// A stream prints 0.01 as it is, where std::to_string would give 0.010000.
std::string Number(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// The value is an int so that one ReadChoice can serve the three enums; its callers cast back.
struct Choice {
  std::string_view name;
  int value;
};

constexpr Choice kShapes[] = {
    {"rect", int(Shape::Rect)},       {"roundRect", int(Shape::RoundRect)},
    {"circle", int(Shape::Circle)},   {"ellipse", int(Shape::Ellipse)},
    {"polygon", int(Shape::Polygon)}, {"star", int(Shape::Star)}};
constexpr Choice kFilters[] = {{"bilinear", int(TextureFilter::Bilinear)},
                               {"nearest", int(TextureFilter::Nearest)}};
constexpr Choice kWraps[] = {{"clamp", int(TextureWrap::Clamp)},
                             {"repeat", int(TextureWrap::Repeat)}};

// Reads a description, stopping at the first mistake with "<file>: <pointer>: ..." in `error`.
class Reader {
 public:
  Reader(ContentLibrary& library, const std::string& file) : library_(library), file_(file) {}

  // Expects an object. The order counts: the shape decides which members are allowed, and the size
  // must be known before polygon corners, whose y is flipped by the height. Each lookup by []
  // follows a Required, because a const json must not be indexed with an absent key.
  std::optional<Description> Read(const Json& doc) {
    Description d;
    int shape = 0;
    if (!Required(doc, "shape") || !ReadChoice(doc["shape"], "/shape", kShapes, shape))
      return std::nullopt;
    d.shape = static_cast<Shape>(shape);
    if (!KnownMembers(doc, d.shape)) return std::nullopt;
    if (!Required(doc, "size") || !ReadSize(doc["size"], d)) return std::nullopt;
    float maxSide = static_cast<float>(ProceduralSprite::kMaxSide);
    // The chain stops at the first reader that fails, so `error` holds that one message. First
    // means first in this order, not in the order of the file.
    bool ok =
        Optional(doc, "fill",
                 [&](const Json& v, const std::string& at) { return ReadColor(v, at, d.fill); }) &&
        Optional(
            doc, "outline",
            [&](const Json& v, const std::string& at) { return ReadColor(v, at, d.outline); }) &&
        Optional(doc, "outlineWidth",
                 [&](const Json& v, const std::string& at) {
                   return ReadNumber(v, at, 0, maxSide, d.outlineWidth);
                 }) &&
        Optional(doc, "text",
                 [&](const Json& v, const std::string& at) {
                   // The comma makes the assignment's result true, since the readers report
                   // success as a bool.
                   if (v.is_string()) return d.text = v.get<std::string>(), true;
                   return Fail(at, "expected a string, got " + Describe(v));
                 }) &&
        Optional(
            doc, "textColor",
            [&](const Json& v, const std::string& at) { return ReadColor(v, at, d.textColor); }) &&
        Optional(doc, "textSize",
                 [&](const Json& v, const std::string& at) {
                   return ReadNumber(v, at, 1, static_cast<float>(Font::kMaxSize), d.textSize);
                 }) &&
        Optional(doc, "font",
                 [&](const Json& v, const std::string& at) { return ReadFont(v, at, d.font); }) &&
        Optional(doc, "pivot",
                 [&](const Json& v, const std::string& at) {
                   // The pivot may lie well outside the picture, so the range is wide rather than
                   // 0 to 1.
                   return ReadPoint(v, at, "[x, y]", -1e6f, 1e6f, d.pivot);
                 }) &&
        Optional(doc, "pixelsPerUnit",
                 [&](const Json& v, const std::string& at) {
                   return ReadNumber(v, at, 1e-3f, 1e6f, d.pixelsPerUnit);
                 }) &&
        Optional(doc, "filter",
                 [&](const Json& v, const std::string& at) {
                   int f = 0;
                   return ReadChoice(v, at, kFilters, f) && (d.filter = TextureFilter(f), true);
                 }) &&
        Optional(doc, "wrap",
                 [&](const Json& v, const std::string& at) {
                   int w = 0;
                   return ReadChoice(v, at, kWraps, w) && (d.wrap = TextureWrap(w), true);
                 }) &&
        ReadShapeMembers(doc, d);
    if (!ok) return std::nullopt;
    return d;
  }

  // Returns false so that a reader can record its message and fail in one statement.
  bool Fail(const std::string& pointer, const std::string& message) {
    error = file_ + ": " + (pointer.empty() ? "" : pointer + ": ") + message;
    return false;
  }

  std::string error;

 private:
  // "points" has two meanings: the list of corners for a polygon, the number of tips for a star.
  static std::vector<std::string_view> Members(Shape shape) {
    std::vector<std::string_view> known = {
        "shape",    "size", "fill",  "outline",       "outlineWidth", "text", "textColor",
        "textSize", "font", "pivot", "pixelsPerUnit", "filter",       "wrap"};
    if (shape == Shape::RoundRect) known.push_back("radius");
    if (shape == Shape::Polygon || shape == Shape::Star) known.push_back("points");
    if (shape == Shape::Star) known.push_back("innerRatio");
    return known;
  }

  // Refuses misspelt members and those of another shape, such as a "radius" on a circle, which
  // would otherwise be ignored silently. It relies on "shape" having been read already, as the
  // message uses it as a string.
  bool KnownMembers(const Json& doc, Shape shape) {
    auto known = Members(shape);
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      if (std::find(known.begin(), known.end(), it.key()) != known.end()) continue;
      std::string list;
      for (auto k : known) list += (list.empty() ? "" : ", ") + std::string(k);
      return Fail("/" + it.key(), "expected a member of a " + doc["shape"].get<std::string>() +
                                      " sprite (" + list + "), got '" + it.key() + "'");
    }
    return true;
  }

  // A member that is present but null passes here and is then refused by its reader for its type.
  bool Required(const Json& doc, const std::string& key) {
    return doc.contains(key) || Fail("/" + key, "expected a value, got nothing");
  }

  template <typename Read>
  bool Optional(const Json& doc, const std::string& key, Read&& read) {
    // An explicit null counts as absent and keeps the default.
    auto it = doc.find(key);
    return it == doc.end() || it->is_null() || read(*it, "/" + key);
  }

  template <size_t N>
  bool ReadChoice(const Json& v, const std::string& at, const Choice (&choices)[N], int& out) {
    std::string names;
    for (const Choice& c : choices) {
      // The match is exact, case included. The names passed over are collected for the message, so
      // it lists the choices in table order.
      if (v.is_string() && v.get<std::string>() == c.name) return out = c.value, true;
      names += (names.empty() ? "" : " | ") + std::string(c.name);
    }
    return Fail(at, "expected one of " + names + ", got " + Describe(v));
  }

  bool ReadNumber(const Json& v, const std::string& at, float lo, float hi, float& out) {
    // The range is tested on the double, before narrowing to float; on failure `out` keeps its
    // value.
    if (v.is_number() && v.get<double>() >= lo && v.get<double>() <= hi)
      return out = v.get<float>(), true;
    return Fail(
        at, "expected a number from " + Number(lo) + " to " + Number(hi) + ", got " + Describe(v));
  }

  bool ReadPoint(const Json& v, const std::string& at, const std::string& shape, float lo, float hi,
                 Vector2& out) {
    if (!v.is_array() || v.size() != 2)
      return Fail(at, "expected " + shape + ", got " + Describe(v));
    // A bad coordinate is reported by its own pointer, such as "/points/2/1" for the y of the
    // third corner.
    return ReadNumber(v[0], at + "/0", lo, hi, out.x) && ReadNumber(v[1], at + "/1", lo, hi, out.y);
  }

  bool ReadSize(const Json& v, Description& d) {
    std::string wanted =
        "[width, height] in whole pixels from 1 to " + std::to_string(ProceduralSprite::kMaxSide);
    int side[2] = {0, 0};
    bool ok = v.is_array() && v.size() == 2;
    for (size_t i = 0; ok && i < 2; ++i) {
      // 64.0 counts as whole and 64.5 does not. Testing the range first keeps the later conversion
      // to int within bounds.
      ok = v[i].is_number() && v[i].get<double>() >= 1 &&
           v[i].get<double>() <= ProceduralSprite::kMaxSide &&
           std::floor(v[i].get<double>()) == v[i].get<double>();
      if (ok) side[i] = v[i].get<int>();
    }
    if (!ok) return Fail("/size", "expected " + wanted + ", got " + Describe(v));
    d.width = side[0];
    d.height = side[1];
    return true;
  }

  bool ReadColor(const Json& v, const std::string& at, Color& out) {
    const std::string wanted =
        "a colour ([r, g, b, a] from 0 to 1, or \"#rrggbb\" / \"#rrggbbaa\")";
    if (v.is_string()) {
      // A string that is no hex colour falls through to the general message at the end, while a
      // bad array component fails with its own pointer, such as "/fill/2".
      if (ParseHexColor(v.get<std::string>(), out)) return true;
    } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
      // Three components leave alpha at 1.
      float rgba[4] = {0, 0, 0, 1};
      for (size_t i = 0; i < v.size(); ++i)
        if (!ReadNumber(v[i], at + "/" + std::to_string(i), 0, 1, rgba[i])) return false;
      return out = {rgba[0], rgba[1], rgba[2], rgba[3]}, true;
    }
    return Fail(at, "expected " + wanted + ", got " + Describe(v));
  }

  bool ReadFont(const Json& v, const std::string& at, std::shared_ptr<const Font>& out) {
    if (!v.is_string()) return Fail(at, "expected a path to a font, got " + Describe(v));
    // Loading now turns a bad path into an error at this member. The shared pointer keeps the font
    // alive until the text is painted.
    AssetLoad<Font> font = library_.TryLoad<Font>(v.get<std::string>());
    if (!font.asset)
      return Fail(at, "expected a path to a font, got " + Describe(v) + ": " + font.error);
    out = std::move(font.asset);
    return true;
  }

  bool ReadShapeMembers(const Json& doc, Description& d) {
    float maxSide = static_cast<float>(ProceduralSprite::kMaxSide);
    switch (d.shape) {
      case Shape::RoundRect:
        return Required(doc, "radius") &&
               ReadNumber(doc["radius"], "/radius", 0, maxSide, d.radius);
      case Shape::Polygon: {
        // A missing list and a value of the wrong kind share one message, so the pointer may be
        // null.
        const Json* points = doc.contains("points") ? &doc["points"] : nullptr;
        if (!points || !points->is_array() || points->size() < 3)
          return Fail("/points", "expected an array of at least 3 [x, y] corners, got " +
                                     (points ? Describe(*points) : "nothing"));
        for (size_t i = 0; i < points->size(); ++i) {
          Vector2 p;
          // Corners may lie up to one maximum side beyond the picture; what falls outside is
          // simply not painted.
          if (!ReadPoint((*points)[i], "/points/" + std::to_string(i), "[x, y]", -maxSide,
                         2 * maxSide, p))
            return false;
          // The file counts y upwards and painting counts it downwards: in a picture 100 high, y =
          // 30 becomes 70.
          d.polygon.push_back({p.x, static_cast<float>(d.height) - p.y});
        }
        return true;
      }
      case Shape::Star: {
        float ratio = d.innerRatio;
        bool ok = Optional(doc, "innerRatio", [&](const Json& v, const std::string& at) {
          return ReadNumber(v, at, 0.01f, 1, ratio);
        });
        d.innerRatio = ratio;
        // Both members are optional; without them the star has five tips and an inner ratio of one
        // half.
        return ok && Optional(doc, "points", [&](const Json& v, const std::string& at) {
                 if (v.is_number_integer() && v.get<int>() >= 3 && v.get<int>() <= 100)
                   return d.starPoints = v.get<int>(), true;
                 return Fail(at,
                             "expected a whole number of points from 3 to 100, got " + Describe(v));
               });
      }
      default:
        return true;
    }
  }

  ContentLibrary& library_;
  // A reference, so the file name must outlive the reader.
  const std::string& file_;
};

// ---- painting ----------------------------------------------------------------------------

// Signed distance in pixels from a point to a polygon's edge; negative inside.
float PolygonDistance(const std::vector<Vector2>& pts, Vector2 p) {
  float best = INFINITY;
  bool inside = false;
  // j trails i and starts at the last corner, so the closing edge is included.
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    Vector2 a = pts[j], b = pts[i], e = b - a, w = p - a;
    float len2 = Vector2::Dot(e, e);
    // The nearest point of the edge, as a fraction of its length, clamped to its ends. An edge of
    // zero length is treated as a point.
    float t = len2 > 0 ? std::clamp(Vector2::Dot(w, e) / len2, 0.0f, 1.0f) : 0;
    best = std::min(best, (w - e * t).Magnitude());
    // Counts the edges crossed by a ray to the right; an odd number means inside. Comparing both
    // ends with the same strict test counts a shared corner once and skips level edges, which
    // would divide by zero. Where the outline overlaps itself, an even count makes a hole.
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
      inside = !inside;
  }
  return inside ? -best : best;
}

// Outer and inner corners alternate, two per tip, starting with a tip at the top. Five points give
// a corner every 36 degrees. The sine is subtracted because y runs down.
std::vector<Vector2> StarCorners(const Description& d) {
  Vector2 c{d.width * 0.5f, d.height * 0.5f};
  float outer = std::min(d.width, d.height) * 0.5f, inner = outer * d.innerRatio;
  std::vector<Vector2> pts;
  for (int k = 0; k < d.starPoints * 2; ++k) {
    float angle = kPi / 2 + static_cast<float>(k) * kPi / static_cast<float>(d.starPoints);
    float r = k % 2 == 0 ? outer : inner;
    pts.push_back({c.x + r * std::cos(angle), c.y - r * std::sin(angle)});
  }
  return pts;
}

// The signed distance of the shape, for points in image space (y down).
std::function<float(Vector2)> DistanceField(const Description& d) {
  // The centre, and equally half the width and half the height.
  Vector2 c{d.width * 0.5f, d.height * 0.5f};
  switch (d.shape) {
    case Shape::Rect:
    case Shape::RoundRect: {
      // A radius beyond half the shorter side is cut to it: 100 x 40 with radius 50 gets 20 and
      // becomes a pill.
      float r = std::min(d.radius, std::min(c.x, c.y));
      return [c, r](Vector2 p) {
        // Measures from the rectangle shrunk by r on each side; subtracting r at the end rounds
        // the corners. For 100 x 40 and r = 10, the point (100, 20) has qx = 10 and qy = -10, so
        // outside is 10 and the result 0, on the edge.
        float qx = std::fabs(p.x - c.x) - (c.x - r), qy = std::fabs(p.y - c.y) - (c.y - r);
        float outside = Vector2(std::max(qx, 0.0f), std::max(qy, 0.0f)).Magnitude();
        return outside + std::min(std::max(qx, qy), 0.0f) - r;
      };
    }
    case Shape::Circle: {
      // The shorter side sets the radius, so a picture that is not square has clear margins.
      float r = std::min(c.x, c.y);
      return [c, r](Vector2 p) { return (p - c).Magnitude() - r; };
    }
    case Shape::Ellipse:
      // A close approximation of the true distance; exact on the axes.
      return [c](Vector2 p) {
        Vector2 q = p - c;
        // k0 is 1 on the edge and smaller inside; k1 scales it to pixels. With half axes 50 and
        // 25, a point 40 right of the centre has k0 = 0.8 and k1 = 0.016, giving -10, its true
        // distance. At the centre k1 is 0 and the shorter half axis stands in.
        float k0 = Vector2(q.x / c.x, q.y / c.y).Magnitude();
        float k1 = Vector2(q.x / (c.x * c.x), q.y / (c.y * c.y)).Magnitude();
        return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(c.x, c.y);
      };
    case Shape::Polygon:
      return [pts = d.polygon](Vector2 p) { return PolygonDistance(pts, p); };
    case Shape::Star:
      // The corners are computed once, when the function is made, and kept in it.
      return [pts = StarCorners(d)](Vector2 p) { return PolygonDistance(pts, p); };
  }
  return [](Vector2) { return INFINITY; };
}

// Coverage of a pixel by the area where the distance is negative: a one-pixel ramp at the edge.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// The pixels of a rasterised line that carry ink: a glyph is centred by what shows, not by its
// line box (which leaves room for accents and descenders).
PixelRect InkBounds(const Texture& glyphs) {
  // The bounds start inverted, so the first inked pixel sets all four; x1 still at -1 means there
  // was none.
  int x0 = glyphs.width(), y0 = glyphs.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < glyphs.height(); ++y)
    for (int x = 0; x < glyphs.width(); ++x)
      if (glyphs.Row(y)[x].a > 0) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  if (x1 < 0) return {};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

void DrawText(const Description& d, Texture& texture) {
  const std::shared_ptr<const Font>& font = d.font ? d.font : Font::Default();
  // Without a size, text takes 60 % of the shorter side: a 64 x 32 sprite gets 19.
  int size = static_cast<int>(d.textSize > 0 ? d.textSize : std::min(d.width, d.height) * 0.6f);
  auto glyphs = font ? font->Render(d.text, size) : nullptr;
  if (!glyphs) return;
  PixelRect ink = InkBounds(*glyphs);
  if (ink.Empty()) return;  // only spaces
  // Rounded to whole pixels and drawn at the ink's own size, so glyph pixels land on picture
  // pixels instead of between them.
  float x = std::round((d.width - ink.width) * 0.5f),
        y = std::round((d.height - ink.height) * 0.5f);
  Rasterizer(texture).DrawImage(
      *glyphs, ink, {x, y, static_cast<float>(ink.width), static_cast<float>(ink.height)},
      d.textColor);
}

void Paint(const Description& d, Texture& texture) {
  auto distance = DistanceField(d);
  bool outlined = d.outlineWidth > 0 && d.outline.a > 0;
  auto paint = [&](float dist) {
    float shape = Coverage(dist);
    // The fill is the same shape moved inwards by the outline width, so the outline lies within
    // the shape. With a width of 4, a distance of -2 gives 0, pure outline, and -4 gives an even
    // mix of outline and fill.
    float inner = outlined ? Coverage(dist + d.outlineWidth) : shape;
    // Dividing by the shape's coverage gives the share of fill within the covered part, as the
    // coverage itself goes into alpha on the next line.
    Color c = outlined ? Color::Lerp(d.outline, d.fill, shape > 0 ? inner / shape : 0) : d.fill;
    c.a *= shape;
    return Color32::From(c);  // see-through pixels keep the edge colour for filtering
  };
  // Big shapes are mostly plain inside and outside: a tile whose centre is farther from the edge
  // than any of its pixels can be (the distance grows at most one pixel per pixel; one pixel of
  // slack for the ellipse's approximation) is filled whole.
  constexpr int kTile = 8;
  // Half the diagonal between the outermost pixel centres of a tile, plus the slack: about 5.95.
  const float reach = std::sqrt(2.0f) * (kTile - 1) * 0.5f + 1.0f;
  // Below this distance a pixel is pure fill. With an outline of 4 it is -4.5, so a tile whose
  // centre is at -11 is filled whole, since -11 + 5.95 is still lower.
  const float innerFrom = -(outlined ? d.outlineWidth : 0.0f) - 0.5f;
  const Color32 outside = paint(INFINITY), filled = paint(-INFINITY);
  for (int ty = 0; ty < d.height; ty += kTile) {
    for (int tx = 0; tx < d.width; tx += kTile) {
      // Tiles at the right and bottom edges are cut to the picture.
      int w = std::min(kTile, d.width - tx), h = std::min(kTile, d.height - ty);
      float centre = distance({tx + w * 0.5f, ty + h * 0.5f});
      bool plain = centre - reach > 0.5f || centre + reach < innerFrom;
      for (int y = ty; y < ty + h; ++y) {
        Color32* row = texture.Row(y);
        for (int x = tx; x < tx + w; ++x)
          row[x] = plain ? (centre > 0 ? outside : filled)
                         : paint(distance({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}));
      }
    }
  }
  // Last, so that the text lies over the finished shape.
  if (!d.text.empty()) DrawText(d, texture);
}

// Painted when first drawn (or read): a start pays only for the sprites it shows.
std::shared_ptr<Texture> PaintedLater(const Description& d) {
  auto texture = std::make_shared<Texture>(d.width, d.height);
  texture->filterMode = d.filter;
  texture->wrapMode = d.wrap;
  // The description is captured by copy, because the one in FromJson is gone by the time the
  // texture is painted.
  texture->PaintLater([d](Texture& t) { Paint(d, t); });
  return texture;
}

}  // namespace

namespace ProceduralSprite {

AssetLoad<Sprite> FromJson(ContentLibrary& library, std::string_view text,
                           const std::string& file) {
  std::string error;
  std::optional<Json> parsed = ParseJsonDocument(text, file, error);
  if (!parsed) return {nullptr, error};
  const Json& doc = *parsed;
  // Reader looks members up by key, which needs an object.
  if (!doc.is_object())
    return {nullptr, file + ": expected a JSON object at the root, got " + Describe(doc)};
  Reader reader(library, file);
  std::optional<Description> d = reader.Read(doc);
  if (!d) return {nullptr, reader.error};
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = PaintedLater(*d);
  sprite->texture->name = std::filesystem::path(file).stem().string();
  sprite->rect = {0, 0, d->width, d->height};
  sprite->pivot = d->pivot;
  sprite->pixelsPerUnit = d->pixelsPerUnit;
  sprite->name = sprite->texture->name;
  return {std::move(sprite), {}};
}

}  // namespace ProceduralSprite
