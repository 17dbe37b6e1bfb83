#pragma once
// Our own software rasteriser. The headless screenshot and the window draw with the same code into
// a FrameBuffer, so both show the same pixels, and sprite masks get the stencil they need.
//
// Coordinates are pixels of the target, origin at its top-left corner, y down. Pixel (x, y) covers
// [x, x + 1) x [y, y + 1); its centre is (x + 0.5, y + 0.5). A pixel is drawn when its centre lies
// inside the shape; a centre exactly on a left or top edge counts as inside, one on a right or
// bottom edge does not, so shapes sharing an edge never draw a pixel twice and the rectangle
// (0, 0, w, h) fills exactly w * h pixels.
//
// Texture coordinates are 0..1 across the texture with v = 0 at its bottom row, as meshes and
// sprites have them (Texture row 0 is the top row). Colours are straight alpha; every draw blends
// "over" the target: out = src * a + dst * (1 - a), with the target's own alpha kept right when it
// is not opaque. Every draw marks the area it may have touched as dirty on the target.
//
// A span's texels and colours are stepped from where the shape enters the target, whatever the
// clip, so a draw cut into pieces by clips gives exactly the pixels of the whole draw.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/Vector.hpp"
#include "platform/render/Texture.hpp"

// A rectangle in target pixels; may be fractional.
struct FloatRect {
  float x = 0, y = 0, width = 0, height = 0;
};

// One byte per pixel of a target: nonzero is inside the mask area. Each row keeps the columns
// the rasteriser set in it, so a draw seen only inside the mask is drawn only there. Rows are
// kept apart, so bands of a frame drawn at once each touch only their own.
class MaskBuffer {
 public:
  MaskBuffer(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  bool At(int x, int y) const;  // false outside
  uint8_t* Row(int y) {
    return bits_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
  }
  const uint8_t* Row(int y) const {
    return bits_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
  }
  // A box around the set pixels of the rows of `within`, cut to it (it may hold unset ones too).
  PixelRect BoundsWithin(PixelRect within) const;
  // Row y was set from column x0 to x1: every write through Row() is told so.
  void Include(int y, int x0, int x1);
  // Unsets the pixels of `r`, writing only where rows were set: a row forgets its set columns
  // once they all lay in r.
  void Unset(PixelRect r);

 private:
  struct Extent {
    int x0 = 0, x1 = 0;  // the row's set pixels lie in [x0, x1)
  };
  int width_, height_;
  std::vector<uint8_t> bits_;
  std::vector<Extent> rows_;
};

// Which pixels a mask lets a draw touch.
enum class MaskTest { None, VisibleInside, VisibleOutside };

// The texture a draw samples and how.
struct TextureSampling {
  const Texture* texture = nullptr;  // null: the draw is a plain colour
  TextureWrap wrap = TextureWrap::Clamp;
  TextureFilter filter = TextureFilter::Nearest;
  // As the texture asks (its filterMode and wrapMode).
  static TextureSampling Of(const Texture& texture) {
    return {&texture, texture.wrapMode, texture.filterMode};
  }
};

struct RasterVertex {
  Vector2 position{};            // target pixels
  Vector2 uv{};                  // see the top of this file
  Color color = Color::White();  // interpolated across the triangle, multiplies texture and tint
};

class DrawList;

class Rasterizer {
 public:
  // Left to the caller: for bands of one frame drawn at once, which would race on the marks.
  enum class DirtyMarks { Kept, LeftToCaller };
  explicit Rasterizer(Texture& target, DirtyMarks marks = DirtyMarks::Kept);
  // Records into the frame's draw list instead while the renderer records one.
  explicit Rasterizer(FrameBuffer& frame) : Rasterizer(frame.pixels) { record_ = frame.recording; }

  // Draws only inside `clip` (cut to the target). ResetClip draws on the whole target again.
  void SetClip(PixelRect clip);
  void ResetClip();
  PixelRect clip() const { return clip_; }
  // Draws only where `mask` is set (VisibleInside) or not set (VisibleOutside); MaskTest::None or
  // a null mask draws everywhere. The mask must have the target's size.
  void SetMask(const MaskBuffer* mask, MaskTest test);
  // Leaves the pixels of these rectangles out of the fills, clears and pictures that follow (the
  // first kMostCovers of them): a later opaque draw paints them over whatever is drawn there now.
  static constexpr size_t kMostCovers = 4;
  void SetCovers(std::span<const PixelRect> covers);

  // Overwrites the pixels inside the clip (no blending, no mask).
  void Clear(Color color);
  // Unsets the mask inside the clip.
  void ClearMask(MaskBuffer& mask) const;

  void FillRect(FloatRect rect, Color color);
  // A convex polygon in either winding.
  void FillPolygon(std::span<const Vector2> points, Color color);
  // An axis-aligned picture: `source` pixels of the texture stretched onto `dest`, tinted.
  void DrawImage(const Texture& texture, PixelRect source, FloatRect dest, Color tint,
                 TextureFilter filter = TextureFilter::Nearest);
  // Triangles by index triples (every three indices one triangle, either winding). Each pixel is
  // texture(uv) * vertex colour * tint, or vertex colour * tint without a texture. Triangles with
  // an index past the vertices, a corner that is not finite or texture coordinates beyond ten
  // million texels are left out. Bilinear filtering at one texel per pixel, centres on centres,
  // reads the one texel (and costs what nearest does).
  void DrawTriangles(std::span<const RasterVertex> vertices, std::span<const uint32_t> indices,
                     const TextureSampling& sampling, Color tint);
  // Two triangles 0-1-2 and 0-2-3.
  void DrawQuad(const RasterVertex (&corners)[4], const TextureSampling& sampling, Color tint);

  // The pixels of `clip` that these triangles, drawn without a mask, certainly leave opaque
  // whatever lay under them: an upright picture over opaque texels in an opaque colour. Empty
  // when it cannot tell.
  static PixelRect OpaqueArea(std::span<const RasterVertex> vertices,
                              std::span<const uint32_t> indices, const TextureSampling& sampling,
                              Color tint, PixelRect clip);

  // Adds to `mask` the pixels of the triangles where the texture's alpha is at least
  // `alphaCutoff` (all their pixels without a texture). The clip applies; the mask test does not.
  void StampMask(MaskBuffer& mask, std::span<const RasterVertex> vertices,
                 std::span<const uint32_t> indices, const TextureSampling& sampling,
                 float alphaCutoff) const;

 private:
  // The clip cut to where the mask lets a draw show.
  PixelRect DrawClip() const;
  std::span<const PixelRect> covers() const { return {covers_, coverCount_}; }
  void Touched(const PixelRect& area);

  Texture& target_;
  bool marksDirty_;
  DrawList* record_ = nullptr;
  PixelRect clip_;
  const MaskBuffer* mask_ = nullptr;
  MaskTest maskTest_ = MaskTest::None;
  PixelRect covers_[kMostCovers];
  size_t coverCount_ = 0;
  std::vector<Color32> columns_;  // scratch for bilinear spans
};
