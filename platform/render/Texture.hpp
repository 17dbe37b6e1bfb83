#pragma once
// Pixels in memory, readable and writable (erase covers scratch them away). Writes mark a dirty
// rectangle; Apply() publishes them, so a renderer uploads only what changed since it last looked.
// Each texture also knows where it is see-through and where opaque, so drawing can leave out its
// empty margins and whatever an opaque picture hides.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Asset.hpp"
#include "platform/math/Vector.hpp"

// Four bytes r, g, b, a in memory; aligned as one word so that a pixel moves in one load or store.
struct alignas(4) Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Color32&) const = default;
  static Color32 From(Color c);
  Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

// How drawing samples a texture: the nearest texel or a blend of the four around the point, and
// whether coordinates outside 0..1 stop at the edge or repeat the texture.
enum class TextureFilter { Nearest, Bilinear };
enum class TextureWrap { Clamp, Repeat };

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
  PixelRect Union(const PixelRect& o) const;
  PixelRect Intersect(const PixelRect& o) const;  // empty when they do not overlap
  bool operator==(const PixelRect&) const = default;
};

// Row 0 is the top row, as in image files and on screen.
class Texture {
 public:
  // The texture of the sprite at a content path ("Sprites/dash"), for material fields.
  static constexpr std::string_view kAssetKind = "a texture";
  static AssetLoad<Texture> LoadAsset(ContentLibrary& library, std::string_view path);

  Texture(int width, int height, Color32 fill = {});
  int width() const { return width_; }
  int height() const { return height_; }
  std::string name;
  TextureFilter filterMode = TextureFilter::Bilinear;
  TextureWrap wrapMode = TextureWrap::Clamp;

  // Pixels painted by `painter` when they are first read or written (main thread): a drawn
  // sprite costs nothing until it is drawn. Its version stays: the pixels were always these.
  void PaintLater(std::function<void(Texture&)> painter);
  // Paints now what PaintLater left for the first use, so that use costs nothing more.
  void Realise() const {
    if (painter_) [[unlikely]]
      PaintNow();
  }
  bool painted() const { return !painter_; }
  // Painted and its coverage measured: its first draw costs what any other does.
  bool ready() const { return !painter_ && coverageKnown_; }

  Color32 GetPixel(int x, int y) const;    // clamped to the edge
  void SetPixel(int x, int y, Color32 c);  // ignored outside
  const std::vector<Color32>& pixels() const {
    Realise();
    return pixels_;
  }
  void SetPixels(std::vector<Color32> pixels);  // must hold width * height
  Color32* Row(int y) {
    Realise();
    return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
  }
  const Color32* Row(int y) const {
    Realise();
    return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
  }
  // For writes through Row(): marks the area as changed. Every such write must be marked before
  // the texture is next drawn, or its coverage below would be out of date.
  void MarkDirty(const PixelRect& area);

  // Where the pixels are: every pixel that is not fully transparent lies in `visible` (which may
  // hold transparent ones too), and every pixel in `opaque` has alpha 255. Worked out from the
  // pixels when first asked (main thread: the draw workers only read it), then kept up to date
  // by the marks of later writes, erring towards a larger `visible` and a smaller `opaque`.
  struct Coverage {
    PixelRect visible, opaque;
  };
  const Coverage& coverage() const {
    Realise();
    if (!coverageKnown_) [[unlikely]]
      MeasureCoverage();
    return coverage_;
  }

  // Publishes the writes since the last Apply: the version goes up and the changed rectangle is
  // handed over to whoever uploads.
  void Apply();
  uint64_t version() const { return version_; }
  // Unique among the textures of the process, also when one is made where another was freed.
  uint64_t id() const { return id_.value; }
  // The rectangle changed between an uploader's version and now; the whole texture when unknown.
  PixelRect ChangedSince(uint64_t uploadedVersion) const;

 private:
  void PaintNow() const;
  void MeasureCoverage() const;

  int width_, height_;
  std::vector<Color32> pixels_;
  mutable std::function<void(Texture&)> painter_;
  PixelRect pending_;
  uint64_t version_ = 1;
  // A copy is another texture: it takes an id of its own.
  struct Id {
    uint64_t value = Next();
    Id() = default;
    Id(const Id&) {}
    Id& operator=(const Id&) { value = Next(); return *this; }
    static uint64_t Next();
  } id_;
  PixelRect lastApplied_;  // what changed from version_ - 1 to version_
  mutable Coverage coverage_;
  mutable bool coverageKnown_ = false;
};

class DrawList;

// What a frame is drawn into: the screen's pixels, and what they show, so that the next frame
// drawn into it redraws only where something changed.
class FrameBuffer {
 public:
  FrameBuffer(int width, int height) : pixels(width, height) {}
  int width() const { return pixels.width(); }
  int height() const { return pixels.height(); }
  Texture pixels;

  // The rectangles the last frame drawn into it changed (none when nothing did; the whole frame
  // the first time), for a backend that uploads and presents only those.
  const std::vector<PixelRect>& dirty() const { return dirty_; }

  // Kept by the renderer: while it records a frame, every Rasterizer on this frame records into
  // `recording` instead of drawing; `shown` holds the commands its pixels show.
  DrawList* recording = nullptr;
  std::shared_ptr<DrawList> shown;
  std::vector<PixelRect> dirty_;
};
