#include "platform/render/Rasterizer.hpp"

#include "platform/render/DrawList.hpp"
#include "platform/render/PixelRuns.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <cmath>
#include <optional>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// ---- pixels ----------------------------------------------------------------------------------

inline uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

using PixelRuns::Mix2;
using PixelRuns::Modulate;
using PixelRuns::Pack;

void BlendRun(Color32* dst, const Color32* src, int n) { PixelRuns::Blend(dst, src, n); }
void FillRow(Color32* dst, int n, Color32 c) { PixelRuns::Fill(dst, n, c); }

// One colour over a row: whole rows at a time, like any run.
void BlendRow(Color32* dst, int n, Color32 c) {
  constexpr int kRun = 128;
  Color32 run[kRun];
  std::fill_n(run, kRun, c);
  for (int start = 0; start < n; start += kRun) BlendRun(dst + start, run, std::min(kRun, n - start));
}

// The first column of [x, end) whose mask byte is set (or unset), eight bytes at a time where
// they all agree.
inline int FirstMaskColumn(const uint8_t* mask, int x, int end, bool set) {
  constexpr uint64_t kLows = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  for (; x + 8 <= end; x += 8) {
    uint64_t word;
    std::memcpy(&word, mask + x, sizeof word);
    bool anyZero = ((word - kLows) & ~word & kHighs) != 0;
    if (set ? word != 0 : anyZero) break;
  }
  while (x < end && (mask[x] != 0) != set) ++x;
  return x;
}

// Calls run(a, b) for each stretch [a, b) of [x0, x1) that passes the mask test.
template <typename Run>
inline void ForEachMaskRun(const uint8_t* mask, bool wantSet, int x0, int x1, Run&& run) {
  for (int x = x0; x < x1;) {
    int start = FirstMaskColumn(mask, x, x1, wantSet);
    x = FirstMaskColumn(mask, start, x1, !wantSet);
    if (start < x) run(start, x);
  }
}

// Calls run(a, b) for each stretch [a, b) of [x0, x1) in row y that none of `covers` holds,
// left to right.
template <typename Run>
inline void ForEachUncovered(std::span<const PixelRect> covers, int y, int x0, int x1, Run&& run) {
  int from[Rasterizer::kMostCovers], to[Rasterizer::kMostCovers];
  size_t n = 0;
  for (const PixelRect& c : covers) {
    if (y < c.y || y >= c.y + c.height || c.x >= x1 || c.x + c.width <= x0) continue;
    size_t k = n++;
    for (; k > 0 && from[k - 1] > c.x; --k) from[k] = from[k - 1], to[k] = to[k - 1];
    from[k] = c.x, to[k] = c.x + c.width;
  }
  int x = x0;
  for (size_t k = 0; k < n; ++k) {
    if (x < from[k]) run(x, from[k]);
    x = std::max(x, to[k]);
  }
  if (x < x1) run(x, x1);
}

inline Color32 Mix4(Color32 c00, Color32 c10, Color32 c01, Color32 c11, uint32_t wx, uint32_t wy) {
  return Mix2(Mix2(c00, c10, wx), Mix2(c01, c11, wx), wy);
}

using PixelRuns::FloorToInt;
using PixelRuns::WrapIndex;

// ---- coverage --------------------------------------------------------------------------------

// The first pixel whose centre is at or past `edge`; kept within int range for far-off shapes.
inline int FirstCentreAt(float edge) {
  return static_cast<int>(std::clamp(std::ceil(edge - 0.5f), -1e9f, 1e9f));
}

bool Finite(std::span<const Vector2> pts) {
  return std::all_of(pts.begin(), pts.end(),
                     [](Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

// The rows and, per row, the pixel columns [x0, x1) whose centres lie inside a convex polygon,
// with the column where it enters the target (at or left of x0), which spans are stepped from.
template <typename SpanFn>
void ForEachSpan(std::span<const Vector2> pts, const PixelRect& clip, SpanFn&& span) {
  float minY = pts[0].y, maxY = pts[0].y;
  for (const Vector2& p : pts) {
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  int y0 = std::max(clip.y, FirstCentreAt(minY));
  int y1 = std::min(clip.y + clip.height, FirstCentreAt(maxY));
  size_t n = pts.size();
  for (int y = y0; y < y1; ++y) {
    float yc = static_cast<float>(y) + 0.5f;
    float left = INFINITY, right = -INFINITY;
    for (size_t i = 0; i < n; ++i) {
      Vector2 a = pts[i], b = pts[(i + 1) % n];
      if (a.y > b.y) std::swap(a, b);
      if (!(a.y <= yc && yc < b.y)) continue;
      float x = a.x + (b.x - a.x) * (yc - a.y) / (b.y - a.y);
      left = std::min(left, x);
      right = std::max(right, x);
    }
    if (!(left < right)) continue;
    int entry = std::max(0, FirstCentreAt(left));
    int x0 = std::max(clip.x, entry);
    int x1 = std::min(clip.x + clip.width, FirstCentreAt(right));
    if (x0 < x1) span(y, entry, x0, x1);
  }
}

// The pixels a polygon may touch, cut to the clip.
PixelRect Footprint(std::span<const Vector2> pts, const PixelRect& clip) {
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (const Vector2& p : pts) {
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
  if (!Finite(pts) || !(minX < maxX && minY < maxY)) return {};
  int x0 = FirstCentreAt(minX), y0 = FirstCentreAt(minY);
  int x1 = FirstCentreAt(maxX), y1 = FirstCentreAt(maxY);
  return PixelRect{x0, y0, x1 - x0, y1 - y0}.Intersect(clip);
}

// An attribute that is affine across the triangle: value = At(x, y).
struct Plane {
  float base = 0, dx = 0, dy = 0;
  float At(float x, float y) const { return base + dx * x + dy * y; }
};

struct TriangleSetup {
  Vector2 pts[3];
  Plane u, v;      // texel space
  Plane color[4];  // r g b a, 0..1, tint included
  bool varyingColor = false;
  Color32 flatColor;
};

// False for a triangle without area.
bool Setup(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, Color tint,
           const Texture* texture, TriangleSetup& t) {
  Vector2 e1 = b.position - a.position, e2 = c.position - a.position;
  float area = e1.x * e2.y - e1.y * e2.x;
  if (!std::isfinite(area) || std::fabs(area) < 1e-6f) return false;  // also NaN or far-off corners
  t.pts[0] = a.position;
  t.pts[1] = b.position;
  t.pts[2] = c.position;
  auto plane = [&](float va, float vb, float vc) {
    float d1 = vb - va, d2 = vc - va;
    Plane p;
    p.dx = (d1 * e2.y - d2 * e1.y) / area;
    p.dy = (d2 * e1.x - d1 * e2.x) / area;
    p.base = va - p.dx * a.position.x - p.dy * a.position.y;
    return p;
  };
  if (texture) {
    float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    // Texel coordinates inside a triangle lie between its corners'; past this they would not fit
    // the integer steps of the span loops (and no picture repeats that often).
    constexpr float kFarthestTexel = 1e7f;
    for (const RasterVertex* corner : {&a, &b, &c})
      if (!(std::fabs(corner->uv.x * w) < kFarthestTexel &&
            std::fabs((1 - corner->uv.y) * h) < kFarthestTexel))
        return false;
    t.u = plane(a.uv.x * w, b.uv.x * w, c.uv.x * w);
    t.v = plane((1 - a.uv.y) * h, (1 - b.uv.y) * h, (1 - c.uv.y) * h);
  }
  auto tinted = [&](const Color& k) {
    return Color{k.r * tint.r, k.g * tint.g, k.b * tint.b, k.a * tint.a};
  };
  Color ca = tinted(a.color), cb = tinted(b.color), cc = tinted(c.color);
  t.varyingColor = !(ca == cb && ca == cc);
  t.flatColor = Color32::From(ca);
  if (t.varyingColor) {
    t.color[0] = plane(ca.r, cb.r, cc.r);
    t.color[1] = plane(ca.g, cb.g, cc.g);
    t.color[2] = plane(ca.b, cb.b, cc.b);
    t.color[3] = plane(ca.a, cb.a, cc.a);
  }
  return true;
}

// Whether each pixel centre lands on a texel centre, one texel per pixel (mirrored or not):
// bilinear filtering would then read exactly one texel.
bool TexelAligned(const TriangleSetup& t) {
  constexpr float kTolerance = 1e-3f;
  auto unit = [&](float d) { return std::fabs(std::fabs(d) - 1) < kTolerance; };
  auto zero = [&](float d) { return std::fabs(d) < kTolerance; };
  auto centred = [&](float at) { return std::fabs(at - std::floor(at) - 0.5f) < kTolerance; };
  return unit(t.u.dx) && unit(t.v.dy) && zero(t.u.dy) && zero(t.v.dx) &&
         centred(t.u.At(0.5f, 0.5f)) && centred(t.v.At(0.5f, 0.5f));
}

// The pixels of `clip` where a clamped texture can show: past its visible box every texel it
// reads is fully transparent, which leaves the target as it was, so the draw need not go there.
// A texel and a pixel of margin cover filtering and the rounding of the fixed-point steps.
PixelRect VisibleClip(const Plane& u, const Plane& v, const Texture& texture, TextureWrap wrap,
                      const PixelRect& clip) {
  if (wrap != TextureWrap::Clamp || clip.Empty()) return clip;
  const PixelRect& visible = texture.coverage().visible;
  if (visible.Empty()) return {};
  // The texels the clip's pixels read lie between those at its corners.
  float uLo = INFINITY, uHi = -INFINITY, vLo = INFINITY, vHi = -INFINITY;
  for (float x : {static_cast<float>(clip.x), static_cast<float>(clip.x + clip.width)})
    for (float y : {static_cast<float>(clip.y), static_cast<float>(clip.y + clip.height)}) {
      uLo = std::min(uLo, u.At(x, y)), uHi = std::max(uHi, u.At(x, y));
      vLo = std::min(vLo, v.At(x, y)), vHi = std::max(vHi, v.At(x, y));
    }
  // A box side on the texture's edge stays open: clamping repeats its texels outwards.
  auto narrow = [](float& lo, float& hi, int first, int count, int size) {
    if (first > 0) lo = std::max(lo, static_cast<float>(first - 1));
    if (first + count < size) hi = std::min(hi, static_cast<float>(first + count + 1));
  };
  narrow(uLo, uHi, visible.x, visible.width, texture.width());
  narrow(vLo, vHi, visible.y, visible.height, texture.height());
  if (uLo > uHi || vLo > vHi) return {};
  float det = u.dx * v.dy - u.dy * v.dx;
  if (!(std::fabs(det) > 1e-12f)) return clip;
  float x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
  for (float tu : {uLo, uHi})
    for (float tv : {vLo, vHi}) {
      float du = tu - u.base, dv = tv - v.base;
      float x = (v.dy * du - u.dy * dv) / det, y = (u.dx * dv - v.dx * du) / det;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  auto at = [](float f) { return static_cast<int>(std::clamp(f, -1e9f, 1e9f)); };
  int left = at(std::floor(x0)) - 1, top = at(std::floor(y0)) - 1;
  int right = at(std::ceil(x1)) + 1, bottom = at(std::ceil(y1)) + 1;
  return PixelRect{left, top, right - left, bottom - top}.Intersect(clip);
}

// ---- spans ------------------------------------------------------------------------------------

// Blends shade(skip + i) into row[x0 + i] for every pixel of [x0, x1) that passes the mask test:
// shaded into a small run first, then blended as a run.
template <bool kMasked, typename Shade>
inline void ShadeSpan(Color32* row, const uint8_t* mask, bool wantSet, int x0, int x1, int skip,
                      Shade&& shade) {
  if constexpr (kMasked) {
    // Only the stretches the mask lets through are shaded at all.
    return ForEachMaskRun(mask, wantSet, x0, x1, [&](int from, int to) {
      ShadeSpan<false>(row, nullptr, wantSet, from, to, skip + (from - x0), shade);
    });
  }
  constexpr int kRun = 128;
  Color32 run[kRun];
  for (int start = x0; start < x1; start += kRun) {
    int n = std::min(kRun, x1 - start);
    if constexpr (requires { shade.Shade(run, 0, 0); }) {
      shade.Shade(run, start - x0 + skip, n);  // a whole run at once
    } else {
      for (int i = 0; i < n; ++i) run[i] = shade(start + i - x0 + skip);
    }
    BlendRun(row + start, run, n);
  }
}

// Texels along a span at any slope, a run at a time in vector lanes.
struct LineTexels {
  PixelRuns::Sampling sampling;
  PixelRuns::TexelLine line;

  void Shade(Color32* out, int i0, int n) const { PixelRuns::SampleLine(out, sampling, line, i0, n); }
};

// A span's texels times a colour per pixel.
template <typename Tone>
struct Toned {
  LineTexels texels;
  Tone tone;

  void Shade(Color32* out, int i0, int n) const {
    texels.Shade(out, i0, n);
    for (int k = 0; k < n; ++k) out[k] = Modulate(out[k], tone(i0 + k));
  }
};
template <typename Tone>
Toned(LineTexels, Tone) -> Toned<Tone>;

// Texels along a span that stays within one texture row (or between the same two rows): the
// column stepped in 16.16 fixed point. Nearest reads one row; bilinear mixes rows a and b by wy.
template <bool kBilinear, bool kClamp, bool kTinted>
struct RowTexels {
  const Color32* a;
  const Color32* b;
  uint32_t wy;
  int64_t width;
  int64_t u0, du;
  Color32 tint;

  int64_t Column(int64_t at) const {
    if constexpr (kClamp) return at < 0 ? 0 : (at >= width ? width - 1 : at);
    return ((at % width) + width) % width;
  }
  Color32 operator()(int i) const {
    int64_t u = u0 + du * i;
    Color32 texel;
    if constexpr (kBilinear) {
      int64_t x0 = Column(u >> 16), x1 = Column((u >> 16) + 1);
      texel = Mix4(a[x0], a[x1], b[x0], b[x1], static_cast<uint32_t>((u >> 8) & 255), wy);
    } else {
      texel = a[Column(u >> 16)];
    }
    if constexpr (kTinted) return Modulate(texel, tint);
    return texel;
  }
};

// Bilinear along a span that magnifies: the two rows are mixed once per texel column into
// `mixed` (column first + k at mixed[k]), then each pixel mixes two neighbouring columns.
template <bool kTinted>
struct MixedColumns {
  const Color32* mixed;
  int64_t first;
  int64_t u0, du;
  Color32 tint;

  Color32 operator()(int i) const {
    int64_t u = u0 + du * i, k = (u >> 16) - first;
    Color32 texel = Mix2(mixed[k], mixed[k + 1], static_cast<uint32_t>((u >> 8) & 255));
    if constexpr (kTinted) return Modulate(texel, tint);
    return texel;
  }

  // Pixels i0 .. i0 + n - 1 into out: four at a time where both columns of a pixel have the same
  // alpha (all but the edges), which mixes exactly as Mix2 does, without its division.
  void Shade(Color32* out, int i0, int n) const {
    int j = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128), full = _mm_set1_epi16(256);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int64_t u = u0 + du * i0;
    for (; j + 4 <= n; j += 4, u += 4 * du) {
      // Built in registers: staging through memory would stall on store forwarding.
      int64_t u1 = u + du, u2 = u1 + du, u3 = u2 + du;
      auto column = [&](int64_t at) { return mixed + ((at >> 16) - first); };
      auto word = [](const Color32* c) { return static_cast<int>(Pack(*c)); };
      const Color32 *c0 = column(u), *c1 = column(u1), *c2 = column(u2), *c3 = column(u3);
      __m128i va = _mm_setr_epi32(word(c0), word(c1), word(c2), word(c3));
      __m128i vb = _mm_setr_epi32(word(c0 + 1), word(c1 + 1), word(c2 + 1), word(c3 + 1));
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(_mm_xor_si128(va, vb), alpha), zero)) != 0xFFFF) {
        for (int p = 0; p < 4; ++p) out[j + p] = (*this)(i0 + j + p);
        continue;
      }
      auto weight = [](int64_t at) { return static_cast<short>((at >> 8) & 255); };
      short w0 = weight(u), w1 = weight(u1), w2 = weight(u2), w3 = weight(u3);
      __m128i wLow = _mm_setr_epi16(w0, w0, w0, w0, w1, w1, w1, w1);
      __m128i wHigh = _mm_setr_epi16(w2, w2, w2, w2, w3, w3, w3, w3);
      auto lerp = [&](__m128i x, __m128i y, __m128i by) {
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, _mm_sub_epi16(full, by)), _mm_mullo_epi16(y, by));
        return _mm_srli_epi16(_mm_add_epi16(t, half), 8);
      };
      __m128i low = lerp(_mm_unpacklo_epi8(va, zero), _mm_unpacklo_epi8(vb, zero), wLow);
      __m128i high = lerp(_mm_unpackhi_epi8(va, zero), _mm_unpackhi_epi8(vb, zero), wHigh);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j), _mm_packus_epi16(low, high));
      if constexpr (kTinted)
        for (int p = 0; p < 4; ++p) out[j + p] = Modulate(out[j + p], tint);
    }
#endif
    for (; j < n; ++j) out[j] = (*this)(i0 + j);
  }
};

// Picks the shader for one span of a triangle, so the inner loops carry no per-pixel choices.
class SpanPainter {
 public:
  // `columns` is scratch space for magnifying spans.
  SpanPainter(const TriangleSetup& t, const TextureSampling* sampler, bool bilinear,
              std::vector<Color32>& columns)
      : t_(t), sampler_(sampler), bilinear_(bilinear && !TexelAligned(t)), columns_(columns) {}

  // The interpolated vertex colour along the span (defined before its users: clang deduces its
  // type only once it has seen it).
  auto Gradient(float fx, float fy) const {
    float c0[4], dc[4];
    for (int k = 0; k < 4; ++k) {
      c0[k] = t_.color[k].At(fx, fy);
      dc[k] = t_.color[k].dx;
    }
    return [=](int i) {
      float s = static_cast<float>(i);
      return Color32{ToByte(c0[0] + dc[0] * s), ToByte(c0[1] + dc[1] * s),
                     ToByte(c0[2] + dc[2] * s), ToByte(c0[3] + dc[3] * s)};
    };
  }

  // Pixels [x0, x1) of a span that enters the target at `entry`.
  template <bool kMasked>
  void Paint(Color32* row, const uint8_t* mask, bool wantSet, int y, int entry, int x0,
             int x1) const {
    float fx = static_cast<float>(entry) + 0.5f, fy = static_cast<float>(y) + 0.5f;
    int skip = x0 - entry;
    if (!sampler_) {
      if (!t_.varyingColor) {
        Color32 c = t_.flatColor;
        if (!kMasked && c.a == 255) return FillRow(row + x0, x1 - x0, c);
        return ShadeSpan<kMasked>(row, mask, wantSet, x0, x1, 0, [c](int) { return c; });
      }
      return ShadeSpan<kMasked>(row, mask, wantSet, x0, x1, skip, Gradient(fx, fy));
    }
    float u = t_.u.At(fx, fy), v = t_.v.At(fx, fy);
    bool white = t_.flatColor == Color32{255, 255, 255, 255};
    if (!t_.varyingColor && t_.v.dx == 0) {
      // Unrotated sprites and every UI image: the same texture rows along the whole span.
      const Texture& tex = *sampler_->texture;
      TextureWrap wrap = sampler_->wrap;
      int h = tex.height();
      // Bilinear samples sit half a texel off the texel centres.
      float offset = bilinear_ ? 0.5f : 0.0f;
      int fixedV = FloorToInt((v - offset) * 256.0f), y0 = fixedV >> 8;
      const Color32* rowA = tex.Row(WrapIndex(y0, h, wrap));
      const Color32* rowB = tex.Row(WrapIndex(y0 + 1, h, wrap));
      uint32_t wy = static_cast<uint32_t>(fixedV & 255);
      int64_t w = tex.width();
      int64_t u0 = static_cast<int64_t>(std::floor((u - offset) * 65536.0f));
      int64_t du = std::llround(t_.u.dx * 65536.0);
      Color32 k = t_.flatColor;
      auto paint = [&](auto texels) {
        ShadeSpan<kMasked>(row, mask, wantSet, x0, x1, skip, texels);
      };
      if (bilinear_ && std::abs(du) <= kMagnifying) {
        int64_t uFirst = u0 + du * skip, uLast = u0 + du * (x1 - entry - 1);
        int64_t first = std::min(uFirst, uLast) >> 16, last = (std::max(uFirst, uLast) >> 16) + 1;
        columns_.resize(static_cast<size_t>(last - first + 1));
        for (int64_t c = first; c <= last; ++c) {
          int col = WrapIndex(static_cast<int>(c), static_cast<int>(w), wrap);
          columns_[static_cast<size_t>(c - first)] = Mix2(rowA[col], rowB[col], wy);
        }
        if (white) return paint(MixedColumns<false>{columns_.data(), first, u0, du, k});
        return paint(MixedColumns<true>{columns_.data(), first, u0, du, k});
      }
      if (!bilinear_ && white && du == 65536 && !kMasked) {
        // One texel per pixel, left to right, all inside the row: the texels blend straight over.
        int64_t column = (u0 + du * skip) >> 16;
        if (column >= 0 && column + (x1 - x0) <= w)
          return BlendRun(row + x0, rowA + column, x1 - x0);
      }
      auto pick = [&](auto bilinear) {
        constexpr bool kB = decltype(bilinear)::value;
        bool clamp = wrap == TextureWrap::Clamp;
        if (clamp && white) return paint(RowTexels<kB, true, false>{rowA, rowB, wy, w, u0, du, k});
        if (clamp) return paint(RowTexels<kB, true, true>{rowA, rowB, wy, w, u0, du, k});
        if (white) return paint(RowTexels<kB, false, false>{rowA, rowB, wy, w, u0, du, k});
        paint(RowTexels<kB, false, true>{rowA, rowB, wy, w, u0, du, k});
      };
      if (bilinear_) return pick(std::true_type{});
      return pick(std::false_type{});
    }
    Sampled<kMasked>(row, mask, wantSet, x0, x1, skip, fx, fy, u, v);
  }

 private:
  // Texels at any slope, times the flat or interpolated colour.
  template <bool kMasked>
  void Sampled(Color32* row, const uint8_t* mask, bool wantSet, int x0, int x1, int skip, float fx,
               float fy, float u, float v) const {
    auto filter = bilinear_ ? TextureFilter::Bilinear : TextureFilter::Nearest;
    LineTexels sample{{*sampler_->texture, sampler_->wrap, filter}, {u, v, t_.u.dx, t_.v.dx}};
    auto paint = [&](auto&& shade) { ShadeSpan<kMasked>(row, mask, wantSet, x0, x1, skip, shade); };
    if (t_.varyingColor) return paint(Toned{sample, Gradient(fx, fy)});
    Color32 k = t_.flatColor;
    if (k == Color32{255, 255, 255, 255}) return paint(sample);
    paint(Toned{sample, [k](int) { return k; }});
  }

  // Up to one and a half texels per pixel, mixing each column once pays.
  static constexpr int64_t kMagnifying = 3 << 15;

  const TriangleSetup& t_;
  const TextureSampling* sampler_;
  bool bilinear_;
  std::vector<Color32>& columns_;
};

// ---- upright pictures --------------------------------------------------------------------------

// A textured rectangle with its sides along the axes in one colour, the texture unturned (flips
// allowed): what a sprite or an image draws. Its two triangles cover exactly its pixels.
struct UprightQuad {
  float left, right, top, bottom;              // target pixels
  float texLeft, texRight, texTop, texBottom;  // texel space at those edges
  Color32 color;
};

std::optional<UprightQuad> AsUprightQuad(std::span<const RasterVertex> v,
                                         std::span<const uint32_t> indices, const Texture& texture,
                                         Color tint) {
  if (v.size() != 4 || indices.size() != 6) return {};
  // Each triangle leaves out one corner; the two left out must be opposite corners.
  int leftOut[2];
  for (int t = 0; t < 2; ++t) {
    unsigned seen = 0;
    for (int k = 0; k < 3; ++k) {
      if (indices[t * 3 + k] >= 4) return {};
      seen |= 1u << indices[t * 3 + k];
    }
    if (std::popcount(seen) != 3) return {};
    leftOut[t] = std::countr_zero(~seen & 15u);
  }
  const RasterVertex &a = v[leftOut[0]], &b = v[leftOut[1]];
  for (float f : {a.position.x, a.position.y, b.position.x, b.position.y, a.uv.x, a.uv.y, b.uv.x, b.uv.y})
    if (!std::isfinite(f)) return {};
  if (a.position.x == b.position.x || a.position.y == b.position.y) return {};
  // Every corner takes its x and u from one of a, b and its y and v from one of them; all four
  // combinations are there.
  unsigned corners = 0;
  for (const RasterVertex& c : v) {
    if (!(c.color == a.color)) return {};
    bool xa = c.position.x == a.position.x, ya = c.position.y == a.position.y;
    if (!xa && c.position.x != b.position.x) return {};
    if (!ya && c.position.y != b.position.y) return {};
    if (c.uv.x != (xa ? a.uv.x : b.uv.x) || c.uv.y != (ya ? a.uv.y : b.uv.y)) return {};
    corners |= 1u << (xa * 2 + ya);
  }
  if (corners != 15u) return {};
  float w = static_cast<float>(texture.width()), h = static_cast<float>(texture.height());
  bool aLeft = a.position.x < b.position.x, aTop = a.position.y < b.position.y;
  const RasterVertex &l = aLeft ? a : b, &r = aLeft ? b : a, &t = aTop ? a : b, &bt = aTop ? b : a;
  UprightQuad q{l.position.x, r.position.x,    t.position.y,        bt.position.y,
                l.uv.x * w,   r.uv.x * w,      (1 - t.uv.y) * h,    (1 - bt.uv.y) * h,
                Color32::From({a.color.r * tint.r, a.color.g * tint.g, a.color.b * tint.b,
                               a.color.a * tint.a})};
  constexpr float kFarthestTexel = 1e7f;  // as for triangles
  for (float f : {q.texLeft, q.texRight, q.texTop, q.texBottom})
    if (!(std::fabs(f) < kFarthestTexel)) return {};
  return q;
}

// One texel per pixel, centres on centres: bilinear filtering reads single texels, which the
// triangle path blends straight from the rows.
bool TexelAligned(const UprightQuad& q) {
  constexpr float kTolerance = 1e-3f;
  float du = (q.texRight - q.texLeft) / (q.right - q.left);
  float dv = (q.texBottom - q.texTop) / (q.bottom - q.top);
  auto centred = [&](float at) { return std::fabs(at - std::floor(at) - 0.5f) < kTolerance; };
  return std::fabs(std::fabs(du) - 1) < kTolerance && std::fabs(std::fabs(dv) - 1) < kTolerance &&
         centred(q.texLeft + (0.5f - q.left) * du) && centred(q.texTop + (0.5f - q.top) * dv);
}

// Texel space across the target, as for triangles.
Plane UPlane(const UprightQuad& q) {
  float du = (q.texRight - q.texLeft) / (q.right - q.left);
  return {q.texLeft - q.left * du, du, 0};
}
Plane VPlane(const UprightQuad& q) {
  float dv = (q.texBottom - q.texTop) / (q.bottom - q.top);
  return {q.texTop - q.top * dv, 0, dv};
}

// Scratch kept between draws, so drawing allocates only when a picture is wider than any before.
struct UprightScratch {
  std::vector<PixelRuns::Tap> taps;
  PixelRuns::Stretch stretch;
  std::vector<Color32> rows[2];  // source rows stretched to the drawn columns
  int rowOf[2] = {-1, -1};       // which source row each holds
};

// Bilinear: each source row is stretched across the drawn columns once (the columns' taps are
// worked out once per draw), and each target row mixes two stretched rows. Magnified four times,
// four target rows share a pair. Columns and rows are stepped from where the picture enters the
// target, as spans are, so clipped draws give the whole draw's pixels.
PixelRect DrawUprightBilinear(Texture& target, const PixelRect& clip, const UprightQuad& q,
                              const Texture& texture, TextureWrap wrap, const MaskBuffer* mask,
                              bool wantSet, std::span<const PixelRect> covers) {
  int entryX = std::max(0, FirstCentreAt(q.left));
  int x0 = std::max(clip.x, entryX), x1 = std::min(clip.x + clip.width, FirstCentreAt(q.right));
  int y0 = std::max(clip.y, FirstCentreAt(q.top)), y1 = std::min(clip.y + clip.height, FirstCentreAt(q.bottom));
  if (x0 >= x1 || y0 >= y1 || q.color.a == 0) return {};
  const int n = x1 - x0, w = texture.width(), h = texture.height();
  thread_local UprightScratch scratch;
  scratch.taps.resize(static_cast<size_t>(n));
  float du = (q.texRight - q.texLeft) / (q.right - q.left);
  // Bilinear samples sit half a texel off the texel centres.
  float uEntry = q.texLeft + (static_cast<float>(entryX) + 0.5f - q.left) * du;
  int64_t u0 = static_cast<int64_t>(std::floor((uEntry - 0.5f) * 65536.0f));
  int64_t step = std::llround(static_cast<double>(du) * 65536.0);
  for (int x = x0; x < x1; ++x) {
    int64_t u = u0 + step * (x - entryX);
    auto column = static_cast<int>(u >> 16);
    scratch.taps[static_cast<size_t>(x - x0)] = {WrapIndex(column, w, wrap),
                                                 WrapIndex(column + 1, w, wrap),
                                                 static_cast<uint32_t>((u >> 8) & 255)};
  }
  scratch.stretch.Set(scratch.taps, w);
  for (auto& row : scratch.rows) row.resize(static_cast<size_t>(n));
  scratch.rowOf[0] = scratch.rowOf[1] = -1;
  auto stretched = [&](int sourceRow, int keep) -> const Color32* {
    for (int k = 0; k < 2; ++k)
      if (scratch.rowOf[k] == sourceRow) return scratch.rows[k].data();
    int k = scratch.rowOf[0] == keep ? 1 : 0;
    scratch.stretch.Apply(scratch.rows[k].data(), texture.Row(sourceRow));
    scratch.rowOf[k] = sourceRow;
    return scratch.rows[k].data();
  };
  float dv = (q.texBottom - q.texTop) / (q.bottom - q.top);
  bool tinted = !(q.color == Color32{255, 255, 255, 255});
  // Opaque texels under an opaque tint mix to opaque pixels, which "over" writes as they are.
  bool opaque = q.color.a == 255 && texture.coverage().opaque == PixelRect{0, 0, w, h};
  constexpr int kRun = 128;
  Color32 run[kRun];
  for (int y = y0; y < y1; ++y) {
    float v = q.texTop + (static_cast<float>(y) + 0.5f - q.top) * dv;
    int fixedV = FloorToInt((v - 0.5f) * 256.0f), sourceY = fixedV >> 8;
    int rowA = WrapIndex(sourceY, h, wrap), rowB = WrapIndex(sourceY + 1, h, wrap);
    const Color32* a = nullptr;
    const Color32* b = nullptr;
    auto wy = static_cast<uint32_t>(fixedV & 255);
    Color32* out = target.Row(y);
    auto blend = [&](int from, int to) {
      if (!a) a = stretched(rowA, rowB), b = stretched(rowB, rowA);  // not for rows masked away
      if (opaque) {
        PixelRuns::MixRows(out + from, a + (from - x0), b + (from - x0), wy, to - from);
        if (tinted)
          for (int i = from; i < to; ++i) out[i] = Modulate(out[i], q.color);
        return;
      }
      for (int start = from; start < to; start += kRun) {
        int count = std::min(kRun, to - start);
        PixelRuns::MixRows(run, a + (start - x0), b + (start - x0), wy, count);
        if (tinted)
          for (int i = 0; i < count; ++i) run[i] = Modulate(run[i], q.color);
        BlendRun(out + start, run, count);
      }
    };
    ForEachUncovered(covers, y, x0, x1, [&](int from, int to) {
      if (mask)
        ForEachMaskRun(mask->Row(y), wantSet, from, to, blend);
      else
        blend(from, to);
    });
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool ValidTriangle(std::span<const RasterVertex> vertices, std::span<const uint32_t> indices,
                   size_t i) {
  return indices[i] < vertices.size() && indices[i + 1] < vertices.size() &&
         indices[i + 2] < vertices.size();
}

}  // namespace

MaskBuffer::MaskBuffer(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      bits_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0),
      rows_(static_cast<size_t>(height_)) {}

bool MaskBuffer::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  return Row(y)[x] != 0;
}

PixelRect MaskBuffer::BoundsWithin(PixelRect within) const {
  within = within.Intersect({0, 0, width_, height_});
  int x0 = width_, x1 = 0, y0 = -1, y1 = -1;
  for (int y = within.y; y < within.y + within.height; ++y) {
    Extent e = rows_[static_cast<size_t>(y)];
    if (e.x0 >= e.x1) continue;
    x0 = std::min(x0, e.x0), x1 = std::max(x1, e.x1);
    if (y0 < 0) y0 = y;
    y1 = y + 1;
  }
  if (y0 < 0) return {};
  return PixelRect{x0, y0, x1 - x0, y1 - y0}.Intersect(within);
}

void MaskBuffer::Include(int y, int x0, int x1) {
  Extent& e = rows_[static_cast<size_t>(y)];
  if (e.x0 >= e.x1) e = {x0, x1};
  else e = {std::min(e.x0, x0), std::max(e.x1, x1)};
}

void MaskBuffer::Unset(PixelRect r) {
  r = r.Intersect({0, 0, width_, height_});
  for (int y = r.y; y < r.y + r.height; ++y) {
    Extent& e = rows_[static_cast<size_t>(y)];
    int x0 = std::max(r.x, e.x0), x1 = std::min(r.x + r.width, e.x1);
    if (x0 < x1) std::memset(Row(y) + x0, 0, static_cast<size_t>(x1 - x0));
    if (r.x <= e.x0 && e.x1 <= r.x + r.width) e = {};
  }
}

Rasterizer::Rasterizer(Texture& target, DirtyMarks marks)
    : target_(target), marksDirty_(marks == DirtyMarks::Kept) {
  ResetClip();
}

void Rasterizer::Touched(const PixelRect& area) {
  if (marksDirty_) target_.MarkDirty(area);
}

void Rasterizer::SetClip(PixelRect clip) {
  clip_ = clip.Intersect({0, 0, target_.width(), target_.height()});
}

void Rasterizer::ResetClip() { clip_ = {0, 0, target_.width(), target_.height()}; }

void Rasterizer::SetMask(const MaskBuffer* mask, MaskTest test) {
  bool usable = mask && test != MaskTest::None && mask->width() == target_.width() &&
                mask->height() == target_.height();
  mask_ = usable ? mask : nullptr;
  maskTest_ = usable ? test : MaskTest::None;
}

void Rasterizer::SetCovers(std::span<const PixelRect> covers) {
  coverCount_ = std::min(covers.size(), kMostCovers);
  std::copy_n(covers.begin(), coverCount_, covers_);
}

void Rasterizer::Clear(Color color) {
  if (record_) return record_->AddClear(clip_, color);
  if (clip_.Empty()) return;
  Color32 c = Color32::From(color);
  bool wholeRows = clip_.x == 0 && clip_.width == target_.width() && coverCount_ == 0;
  if (wholeRows) {
    FillRow(target_.Row(clip_.y), clip_.width * clip_.height, c);
  } else {
    for (int y = clip_.y; y < clip_.y + clip_.height; ++y)
      ForEachUncovered(covers(), y, clip_.x, clip_.x + clip_.width,
                       [&](int from, int to) { FillRow(target_.Row(y) + from, to - from, c); });
  }
  Touched(clip_);
}

void Rasterizer::ClearMask(MaskBuffer& mask) const {
  if (record_) return record_->AddClearMask(clip_, mask);
  if (mask.width() != target_.width() || mask.height() != target_.height()) return;
  mask.Unset(clip_);
}

PixelRect Rasterizer::DrawClip() const {
  return maskTest_ == MaskTest::VisibleInside ? mask_->BoundsWithin(clip_) : clip_;
}

void Rasterizer::FillRect(FloatRect r, Color color) {
  const Vector2 pts[4] = {
      {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
  FillPolygon(pts, color);
}

void Rasterizer::FillPolygon(std::span<const Vector2> points, Color color) {
  if (record_) return record_->AddFill(clip_, mask_, maskTest_, points, color);
  if (points.size() < 3) return;
  PixelRect clip = DrawClip();
  PixelRect touched = Footprint(points, clip);
  Color32 c = Color32::From(color);
  if (touched.Empty() || c.a == 0) return;
  bool wantSet = maskTest_ == MaskTest::VisibleInside;
  ForEachSpan(points, clip, [&](int y, int, int x0, int x1) {
    Color32* row = target_.Row(y);
    ForEachUncovered(covers(), y, x0, x1, [&](int from, int to) {
      if (mask_)
        ShadeSpan<true>(row, mask_->Row(y), wantSet, from, to, 0, [c](int) { return c; });
      else if (c.a == 255)
        FillRow(row + from, to - from, c);
      else
        BlendRow(row + from, to - from, c);
    });
  });
  Touched(touched);
}

void Rasterizer::DrawImage(const Texture& texture, PixelRect source, FloatRect dest, Color tint,
                           TextureFilter filter) {
  float w = static_cast<float>(texture.width()), h = static_cast<float>(texture.height());
  float u0 = source.x / w, u1 = (source.x + source.width) / w;
  float vTop = 1 - source.y / h, vBottom = 1 - (source.y + source.height) / h;
  const RasterVertex quad[4] = {
      {{dest.x, dest.y}, {u0, vTop}},
      {{dest.x + dest.width, dest.y}, {u1, vTop}},
      {{dest.x + dest.width, dest.y + dest.height}, {u1, vBottom}},
      {{dest.x, dest.y + dest.height}, {u0, vBottom}},
  };
  DrawQuad(quad, {&texture, TextureWrap::Clamp, filter}, tint);
}

void Rasterizer::DrawQuad(const RasterVertex (&corners)[4], const TextureSampling& sampling,
                          Color tint) {
  static constexpr uint32_t kIndices[6] = {0, 1, 2, 0, 2, 3};
  DrawTriangles(corners, kIndices, sampling, tint);
}

void Rasterizer::DrawTriangles(std::span<const RasterVertex> vertices,
                               std::span<const uint32_t> indices, const TextureSampling& sampling,
                               Color tint) {
  if (record_) return record_->AddTriangles(clip_, mask_, maskTest_, vertices, indices, sampling, tint);
  const Texture* texture = sampling.texture;
  PixelRect clip = DrawClip();
  bool wantSet = maskTest_ == MaskTest::VisibleInside;
  if (texture && sampling.filter == TextureFilter::Bilinear)
    if (auto quad = AsUprightQuad(vertices, indices, *texture, tint); quad && !TexelAligned(*quad)) {
      PixelRect visible = VisibleClip(UPlane(*quad), VPlane(*quad), *texture, sampling.wrap, clip);
      PixelRect touched = DrawUprightBilinear(target_, visible, *quad, *texture, sampling.wrap, mask_,
                                              wantSet, covers());
      if (!touched.Empty()) Touched(touched);
      return;
    }
  PixelRect touchedAll;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    if (!ValidTriangle(vertices, indices, i)) continue;
    TriangleSetup t;
    if (!Setup(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]], tint,
               texture, t))
      continue;
    if (!t.varyingColor && t.flatColor.a == 0) continue;
    PixelRect visible = texture ? VisibleClip(t.u, t.v, *texture, sampling.wrap, clip) : clip;
    PixelRect touched = Footprint(t.pts, visible);
    if (touched.Empty()) continue;
    touchedAll = touchedAll.Union(touched);
    SpanPainter painter(t, texture ? &sampling : nullptr,
                        sampling.filter == TextureFilter::Bilinear, columns_);
    ForEachSpan(t.pts, visible, [&](int y, int entry, int x0, int x1) {
      ForEachUncovered(covers(), y, x0, x1, [&](int from, int to) {
        if (mask_)
          painter.Paint<true>(target_.Row(y), mask_->Row(y), wantSet, y, entry, from, to);
        else
          painter.Paint<false>(target_.Row(y), nullptr, wantSet, y, entry, from, to);
      });
    });
  }
  if (!touchedAll.Empty()) Touched(touchedAll);
}

PixelRect Rasterizer::OpaqueArea(std::span<const RasterVertex> vertices,
                                 std::span<const uint32_t> indices, const TextureSampling& sampling,
                                 Color tint, PixelRect clip) {
  if (!sampling.texture) return {};
  const Texture& texture = *sampling.texture;
  auto q = AsUprightQuad(vertices, indices, texture, tint);
  if (!q || q->color.a != 255) return {};
  const int w = texture.width(), h = texture.height();
  const PixelRect& opaque = texture.coverage().opaque;
  if (opaque.Empty() || (sampling.wrap == TextureWrap::Repeat && !(opaque == PixelRect{0, 0, w, h})))
    return {};
  // The stretch of target pixels whose texels, with their filtering neighbours, are all opaque:
  // one texel in from an opaque edge inside the texture, open where clamping (or repeating the
  // whole texture) carries the edge on. Then a pixel in from either end for rounding.
  auto pixels = [](float from, float to, float texFrom, float texTo, int first, int count, int size,
                   int& lo, int& hi) {
    float texLo = first > 0 ? static_cast<float>(first + 1) : -INFINITY;
    float texHi = first + count < size ? static_cast<float>(first + count - 1) : INFINITY;
    float scale = (to - from) / (texTo - texFrom);
    float a = from + (texLo - texFrom) * scale, b = from + (texHi - texFrom) * scale;
    if (std::isnan(a) || std::isnan(b)) a = b = from;  // open on both sides, or degenerate
    float start = std::max(from, std::min(a, b)), end = std::min(to, std::max(a, b));
    if (texLo == -INFINITY && texHi == INFINITY) start = from, end = to;
    lo = FirstCentreAt(start) + 1;
    hi = FirstCentreAt(end) - 1;
  };
  int x0, x1, y0, y1;
  pixels(q->left, q->right, q->texLeft, q->texRight, opaque.x, opaque.width, w, x0, x1);
  pixels(q->top, q->bottom, q->texTop, q->texBottom, opaque.y, opaque.height, h, y0, y1);
  if (x0 >= x1 || y0 >= y1) return {};
  return PixelRect{x0, y0, x1 - x0, y1 - y0}.Intersect(clip);
}

void Rasterizer::StampMask(MaskBuffer& mask, std::span<const RasterVertex> vertices,
                           std::span<const uint32_t> indices, const TextureSampling& sampling,
                           float alphaCutoff) const {
  if (record_) return record_->AddStamp(clip_, mask, vertices, indices, sampling, alphaCutoff);
  if (mask.width() != target_.width() || mask.height() != target_.height()) return;
  const Texture* texture = sampling.texture;
  // Alpha >= cutoff, compared in bytes the way the texture stores it.
  uint32_t cutoff = static_cast<uint32_t>(std::ceil(std::clamp(alphaCutoff, 0.0f, 1.0f) * 255.0f));
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    if (!ValidTriangle(vertices, indices, i)) continue;
    TriangleSetup t;
    if (!Setup(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]],
               Color::White(), texture, t))
      continue;
    ForEachSpan(t.pts, clip_, [&](int y, int entry, int x0, int x1) {
      uint8_t* m = mask.Row(y);
      if (!texture) {
        std::fill(m + x0, m + x1, uint8_t{255});
        mask.Include(y, x0, x1);
        return;
      }
      float fy = static_cast<float>(y) + 0.5f, fx = static_cast<float>(entry) + 0.5f;
      float u = t.u.At(fx, fy), v = t.v.At(fx, fy);
      int first = x1, last = x0 - 1;  // the columns set
      constexpr int kRun = 128;
      Color32 run[kRun];
      for (int start = x0; start < x1; start += kRun) {
        int n = std::min(kRun, x1 - start);
        PixelRuns::SampleLine(run, {*texture, sampling.wrap, sampling.filter}, {u, v, t.u.dx, t.v.dx},
                              start - entry, n);
        // Without branches, so that it runs in vector lanes; the ends are found apart.
        uint8_t* bytes = m + start;
        for (int k = 0; k < n; ++k) bytes[k] = run[k].a >= cutoff ? uint8_t{255} : bytes[k];
        int k0 = 0, k1 = n;
        while (k0 < n && run[k0].a < cutoff) ++k0;
        while (k1 > k0 && run[k1 - 1].a < cutoff) --k1;
        if (k0 < k1) first = std::min(first, start + k0), last = start + k1 - 1;
      }
      if (first <= last) mask.Include(y, first, last + 1);
    });
  }
}
