#pragma once
// The rasteriser's pixel arithmetic: single pixels inline, runs of pixels in vector code.
//
// Every run has a plain form and vector forms (SSE2, which the web build runs as WebAssembly
// SIMD, and AVX2 where the processor has it). They compute the same integers, so they give the
// same pixels on every machine; where a pixel needs the division of the alpha-weighted mix, the
// vector forms hand it to the plain one. Runs pick the widest form this processor has unless told.

#include <bit>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/Texture.hpp"

namespace PixelRuns {

enum class Simd : uint8_t { Plain, Sse2, Avx2 };
// The widest this build and processor run.
Simd Best();

// ---- single pixels -------------------------------------------------------------------------------

// a * b / 255, rounded, for bytes.
inline uint32_t Mul8(uint32_t a, uint32_t b) {
  uint32_t t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

// A pixel as one word, r in the low byte: two channels at a time fit in its 16-bit lanes.
static_assert(std::endian::native == std::endian::little, "pixel words assume r, g, b, a in order");
inline uint32_t Pack(Color32 c) { return std::bit_cast<uint32_t>(c); }
inline Color32 Unpack(uint32_t v) { return std::bit_cast<Color32>(v); }
constexpr uint32_t kLanes = 0x00FF00FF;

// Straight-alpha "over".
inline void BlendOver(Color32& dst, Color32 src) {
  uint32_t sa = src.a;
  if (sa == 255) {
    dst = src;
    return;
  }
  if (sa == 0) return;
  if (dst.a == 255) {
    uint32_t s = Pack(src), d = Pack(dst), ia = 255 - sa;
    uint32_t rb = (s & kLanes) * sa + (d & kLanes) * ia + 0x00800080;
    rb = ((rb + ((rb >> 8) & kLanes)) >> 8) & kLanes;
    uint32_t g = ((s >> 8) & 0xFF) * sa + ((d >> 8) & 0xFF) * ia + 0x80;
    g = ((g + (g >> 8)) >> 8) & 0xFF;
    dst = Unpack(rb | (g << 8) | 0xFF000000u);
    return;
  }
  // A target that is itself see-through (a UI layer, a texture being painted).
  uint32_t da = Mul8(dst.a, 255 - sa);
  uint32_t outA = sa + da;
  auto mix = [&](uint32_t s, uint32_t d) {
    return static_cast<uint8_t>((s * sa + d * da + outA / 2) / outA);
  };
  dst = {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), static_cast<uint8_t>(outA)};
}

inline Color32 Modulate(Color32 c, Color32 by) {
  return {static_cast<uint8_t>(Mul8(c.r, by.r)), static_cast<uint8_t>(Mul8(c.g, by.g)),
          static_cast<uint8_t>(Mul8(c.b, by.b)), static_cast<uint8_t>(Mul8(c.a, by.a))};
}

// a + (b - a) * w / 256 on all four channels, rounded.
inline uint32_t LerpPacked(uint32_t a, uint32_t b, uint32_t w) {
  uint32_t iw = 256 - w;
  uint32_t rb = (((a & kLanes) * iw + (b & kLanes) * w + 0x00800080) >> 8) & kLanes;
  uint32_t ga = ((((a >> 8) & kLanes) * iw + ((b >> 8) & kLanes) * w + 0x00800080) >> 8) & kLanes;
  return rb | (ga << 8);
}

// Two texels, the second weighted by w (0..255) and both by their alpha, so that a see-through
// texel does not bleed its colour into an edge. Mixing along rows, then across, gives bilinear.
Color32 MixWeighted(Color32 a, Color32 b, uint32_t w);
inline Color32 Mix2(Color32 a, Color32 b, uint32_t w) {
  if (a.a == b.a) return Unpack(LerpPacked(Pack(a), Pack(b), w));
  return MixWeighted(a, b, w);
}

// The integer at or below v (the rasteriser's floor, cheaper than std::floor).
inline int FloorToInt(float v) {
  int i = static_cast<int>(v);
  return i - (v < static_cast<float>(i));
}

// A texel column or row past either end of a texture brought back inside it.
inline int WrapIndex(int i, int size, TextureWrap wrap) {
  if (wrap == TextureWrap::Clamp) return i < 0 ? 0 : (i >= size ? size - 1 : i);
  i %= size;
  return i < 0 ? i + size : i;
}

// The texel at (tx, ty) of texel space: x in 0..width from the left, y in 0..height from the
// top row. Bilinear has the texel centres at half coordinates.
inline Color32 Nearest(const Texture& texture, TextureWrap wrap, float tx, float ty) {
  return texture.Row(WrapIndex(FloorToInt(ty), texture.height(), wrap))[WrapIndex(FloorToInt(tx), texture.width(), wrap)];
}
Color32 Bilinear(const Texture& texture, TextureWrap wrap, float tx, float ty);

// ---- runs ----------------------------------------------------------------------------------------

// BlendOver of src[i] onto dst[i].
void Blend(Color32* dst, const Color32* src, int n, Simd simd = Best());
// Opaque pixels at memory speed; long runs bypass the cache as memset does.
void Fill(Color32* dst, int n, Color32 c, Simd simd = Best());
// out[i] = Mix2(a[i], b[i], w): two rows mixed.
void MixRows(Color32* out, const Color32* a, const Color32* b, uint32_t w, int n,
             Simd simd = Best());

// A line across texel space: its pixel i samples (u + du * i, v + dv * i).
struct TexelLine {
  float u, v, du, dv;
};
// How a texture is read.
struct Sampling {
  const Texture& texture;
  TextureWrap wrap;
  TextureFilter filter;
};
// out[k] = the texel at pixel i0 + k of the line, for k < n: a turned picture's span. The vector
// forms work out each pixel's coordinates with the plain form's float operations in its order, so
// they read the same texels with the same weights.
void SampleLine(Color32* out, const Sampling& sampling, TexelLine line, int i0, int n,
                Simd simd = Best());

// Where a pixel of a stretched row samples its source row: Mix2(row[a], row[b], w).
struct Tap {
  int32_t a, b;
  uint32_t w;
};

// One row's taps, stretching every source row of a draw alike: what the vector forms need of them
// is worked out once, not once a row.
class Stretch {
 public:
  // `rowWidth`: the texels of the rows it will stretch; every tap reads below it.
  void Set(std::span<const Tap> taps, int rowWidth);
  int size() const { return static_cast<int>(taps_.size()); }
  // out[i] = Mix2(row[taps[i].a], row[taps[i].b], taps[i].w) for every tap.
  void Apply(Color32* out, const Color32* row, Simd simd = Best()) const;

  // Eight taps that each read a texel and the next, all within the nine (or, shrunk, seventeen)
  // texels from `first`: a few loads and shuffles fetch the eight pixels' texels.
  struct Octet {
    int32_t first;  // -1: not so, each texel fetched on its own
    uint8_t offsets[8];
    uint16_t weights[8];
    bool wide;  // offsets reach past 7
  };

 private:
  std::vector<Tap> taps_;
  std::vector<int32_t> as_, bs_;  // the taps' columns apart, for fetching eight at once
  std::vector<Octet> octets_;
};

}  // namespace PixelRuns
