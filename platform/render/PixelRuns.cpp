/*
 * Blends, fills, mixes, stretches and samples runs of 32-bit pixels, in a plain form and, where
 * the build allows, with SSE2 and AVX2. The public functions at the end pick a form from the Simd
 * value they are given. Wide loops take full blocks of eight or four pixels and hand the rest to a
 * narrower form, so the plain form finishes what the others leave. The forms must therefore agree
 * to the bit, or a seam would show where one takes over from another. Stretch alone keeps state:
 * Set prepares the taps and Apply then runs them over as many rows as needed.
 */
#include "platform/render/PixelRuns.hpp"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
#include <immintrin.h>
// Says only that AVX2 code is compiled in; whether the processor can run it is settled at run time
// by Best.
#define RIDDLET_AVX2 1
// Compiled for AVX2 whatever the build's baseline; only called once the processor says it has it.
#define AVX2_FUNCTION __attribute__((target("avx2")))
#endif

namespace PixelRuns {

// SSE2 needs no run-time test because every x86-64 processor has it. The AVX2 answer is held in a
// static, so the processor is asked on the first call only.
Simd Best() {
#if defined(RIDDLET_AVX2)
  static const Simd best = __builtin_cpu_supports("avx2") ? Simd::Avx2 : Simd::Sse2;
  return best;
#elif defined(__SSE2__)
  return Simd::Sse2;
#else
  return Simd::Plain;
#endif
}

namespace {

// The four texels bilinear mixes from column x0 and row y0: x0, x0 + 1 of rows y0, y0 + 1.
struct TexelSquare {
  // The first digit is the column step and the second the row step: c10 is right of c00, c01 is in
  // the next row.
  Color32 c00, c10, c01, c11;
};
// Nearly all squares lie wholly inside a texture of ordinary size, so WrapIndex is called only
// when one of the two columns or rows falls outside.
TexelSquare SquareAt(const Texture& texture, TextureWrap wrap, int x0, int y0) {
  int w = texture.width(), h = texture.height();
  int xa = x0, xb = x0 + 1, ya = y0, yb = y0 + 1;
  // Testing xb as well as x0 catches the last column: with w = 4 and x0 = 3 the neighbour is
  // column 4, which does not exist. Under Clamp both columns then become 3.
  if (x0 < 0 || xb >= w) xa = WrapIndex(x0, w, wrap), xb = WrapIndex(x0 + 1, w, wrap);
  if (y0 < 0 || yb >= h) ya = WrapIndex(y0, h, wrap), yb = WrapIndex(y0 + 1, h, wrap);
  const Color32* ra = texture.Row(ya);
  const Color32* rb = texture.Row(yb);
  return {ra[xa], ra[xb], rb[xa], rb[xb]};
}

}  // namespace

Color32 Bilinear(const Texture& texture, TextureWrap wrap, float tx, float ty) {
  // The fraction past a texel centre is the weight of the next texel.
  int fx = FloorToInt(tx * 256.0f) - 128, fy = FloorToInt(ty * 256.0f) - 128;
  auto wx = static_cast<uint32_t>(fx & 255), wy = static_cast<uint32_t>(fy & 255);
  // The arithmetic shift rounds down for negative values too, so it agrees with the weight taken
  // by the mask: -64 is -1 * 256 + 192.
  TexelSquare t = SquareAt(texture, wrap, fx >> 8, fy >> 8);
  return Mix2(Mix2(t.c00, t.c10, wx), Mix2(t.c01, t.c11, wx), wy);
}

// Weighs each colour by its alpha as well as by w, so a transparent pixel's colour does not bleed
// into the result. Opaque red mixed half way (w = 128) with a fully transparent pixel gives wa =
// 32640 and wb = 0: red stays 255 and alpha becomes 128. The order of the float steps matters,
// because Mix2x4 repeats it to get equal bits.
Color32 MixWeighted(Color32 a, Color32 b, uint32_t w) {
  float wa = static_cast<float>((256 - w) * a.a), wb = static_cast<float>(w * b.a);
  float sum = wa + wb;
  // Both weighted alphas are zero, so there is no colour to recover and the division below would
  // be by zero.
  if (sum <= 0) return {};
  float inv = 1.0f / sum;
  auto mix = [&](uint8_t x, uint8_t y) {
    return static_cast<uint8_t>((x * wa + y * wb) * inv + 0.5f);
  };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), static_cast<uint8_t>(sum / 256.0f + 0.5f)};
}

namespace {

// ---- plain ---------------------------------------------------------------------------------------

void BlendPlain(Color32* dst, const Color32* src, int n) {
  // Also finishes the last pixels of the wide forms and takes over their blocks whose destination
  // is not opaque. A count of zero does nothing.
  for (int i = 0; i < n; ++i) BlendOver(dst[i], src[i]);
}

void FillPlain(Color32* dst, int n, Color32 c) {
  for (int i = 0; i < n; ++i) dst[i] = c;
}

void MixRowsPlain(Color32* out, const Color32* a, const Color32* b, uint32_t w, int n) {
  for (int i = 0; i < n; ++i) out[i] = Mix2(a[i], b[i], w);
}

// Each tap names its two source texels and the weight of the second, so a tap may point anywhere
// in the row; nothing here checks the indices.
void MixTapsPlain(Color32* out, const Color32* row, const Tap* taps, int n) {
  for (int i = 0; i < n; ++i) out[i] = Mix2(row[taps[i].a], row[taps[i].b], taps[i].w);
}

// The position comes from the pixel's own index i0 + k, not from a running sum. A run can thus be
// cut anywhere and continued with a larger i0 without changing a pixel, which the tails of the
// wide forms rely on.
void SampleLinePlain(Color32* out, const Sampling& s, TexelLine line, int i0, int n) {
  bool bilinear = s.filter == TextureFilter::Bilinear;
  for (int k = 0; k < n; ++k) {
    float i = static_cast<float>(i0 + k), tx = line.u + line.du * i, ty = line.v + line.dv * i;
    out[k] = bilinear ? Bilinear(s.texture, s.wrap, tx, ty) : Nearest(s.texture, s.wrap, tx, ty);
  }
}

// ---- SSE2: four pixels, each channel in a 16-bit lane ----------------------------------------------

#if defined(__SSE2__)

inline __m128i Alphas128() { return _mm_set1_epi32(static_cast<int>(0xFF000000u)); }

// True when every pixel of x has the alpha of its pixel in y.
inline bool SameAlphas(__m128i x, __m128i y) {
  // The xor leaves only the bits that differ and the mask keeps those of alpha, the top byte of a
  // packed pixel. 0xFFFF means that all sixteen bytes compared equal to zero.
  __m128i differ = _mm_and_si128(_mm_xor_si128(x, y), Alphas128());
  return _mm_movemask_epi8(_mm_cmpeq_epi32(differ, _mm_setzero_si128())) == 0xFFFF;
}

// (x * (256 - w) + y * w + 128) >> 8 per lane: LerpPacked.
inline __m128i Lerp16(__m128i x, __m128i y, __m128i w) {
  // With w in 0..256 the largest sum is 255 * 256 + 128 = 65408, which still fits 16 unsigned
  // bits. The shift must be the logical one, since sums above 32767 would count as negative. For x
  // = 100, y = 200, w = 64 this is (19200 + 12800 + 128) >> 8 = 125.
  __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, _mm_sub_epi16(_mm_set1_epi16(256), w)),
                            _mm_mullo_epi16(y, w));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_set1_epi16(128)), 8);
}

// Four pixels of x mixed towards y by per-pixel weights (wLow: pixels 0, 1; wHigh: 2, 3).
inline __m128i Lerp4(__m128i x, __m128i y, __m128i wLow, __m128i wHigh) {
  // Interleaving with zero widens each byte to a 16-bit lane. Lerp16 returns at most 255, so the
  // saturating pack at the end changes no value.
  const __m128i zero = _mm_setzero_si128();
  __m128i low = Lerp16(_mm_unpacklo_epi8(x, zero), _mm_unpacklo_epi8(y, zero), wLow);
  __m128i high = Lerp16(_mm_unpackhi_epi8(x, zero), _mm_unpackhi_epi8(y, zero), wHigh);
  return _mm_packus_epi16(low, high);
}

// Mix2 of four pixels, given the integer lerp of them all: a pixel pair of differing alpha is
// weighed by its alphas in floats, step by step as MixWeighted does, so the results are the same.
inline __m128i Mix2x4(__m128i x, __m128i y, __m128i lerped, __m128i weights) {
  const __m128i alphas = Alphas128();
  __m128i same = _mm_cmpeq_epi32(_mm_and_si128(_mm_xor_si128(x, y), alphas), _mm_setzero_si128());
  // wb first holds the bare weight, which wa needs for 256 - w, and only then is multiplied by y's
  // alpha; swapping the two steps would spoil wa.
  __m128 wb = _mm_cvtepi32_ps(weights);
  __m128 wa = _mm_mul_ps(_mm_sub_ps(_mm_set1_ps(256), wb), _mm_cvtepi32_ps(_mm_srli_epi32(x, 24)));
  wb = _mm_mul_ps(wb, _mm_cvtepi32_ps(_mm_srli_epi32(y, 24)));
  // Where sum is zero, inv is infinite and the channels come out as garbage. That is allowed here
  // because those lanes are cleared before the result is used.
  __m128 sum = _mm_add_ps(wa, wb), inv = _mm_div_ps(_mm_set1_ps(1), sum), half = _mm_set1_ps(0.5f);
  // Takes one byte of each pixel through the float mix and puts it back in its place. Adding a
  // half and truncating is the rounding of the plain cast.
  auto channel = [&](int shift) {
    const __m128i byte = _mm_set1_epi32(0xFF);
    __m128 cx = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(x, shift), byte));
    __m128 cy = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(y, shift), byte));
    __m128 v = _mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(cx, wa), _mm_mul_ps(cy, wb)), inv), half);
    return _mm_slli_epi32(_mm_cvttps_epi32(v), shift);
  };
  // 1/256 is a power of two, so multiplying by it gives exactly what the plain form's division by
  // 256 gives.
  __m128i alpha = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(sum, _mm_set1_ps(1.0f / 256)), half));
  __m128i weighted = _mm_or_si128(_mm_or_si128(channel(0), channel(8)),
                                  _mm_or_si128(channel(16), _mm_slli_epi32(alpha, 24)));
  // Clears the pixels whose alpha sum is zero, the case MixWeighted returns early for.
  weighted = _mm_andnot_si128(_mm_castps_si128(_mm_cmple_ps(sum, _mm_setzero_ps())), weighted);
  // Pixels of equal alpha keep the integer lerp even when another pixel of the block forced the
  // float path, so a pixel's result does not depend on its neighbours.
  return _mm_or_si128(_mm_and_si128(same, lerped), _mm_andnot_si128(same, weighted));
}

// (s * a + d * (255 - a)) / 255 per lane, a the source alpha.
inline __m128i Over16(__m128i s, __m128i d) {
  // 0xFF copies lane 3, the alpha, over all four lanes of each pixel. The alpha lane is then
  // multiplied by itself, so its result means nothing and the caller has to set alpha.
  __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
  __m128i t = _mm_add_epi16(_mm_mullo_epi16(s, a),
                            _mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a)));
  // Divides by 255 with rounding and without a division. For s = 200, a = 128, d = 100 the sum is
  // 38300, with 128 added 38428, plus its own high byte 150 is 38578, and >> 8 gives 150. The
  // largest value on the way is 65407, so no lane overflows.
  t = _mm_add_epi16(t, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Sorts each block of four by its alphas: an opaque source is copied, a transparent one leaves the
// destination alone, and only the rest is computed.
void BlendSse2(Color32* dst, const Color32* src, int n) {
  const __m128i opaque = Alphas128(), zero = _mm_setzero_si128();
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    __m128i sAlpha = _mm_and_si128(s, opaque);
    // This test comes before the destination is loaded, so opaque runs cost one load and one store
    // per block.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(sAlpha, opaque)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
      continue;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(sAlpha, zero)) == 0xFFFF) continue;
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    // Over16 leaves out the destination's alpha and so holds only for an opaque destination; one
    // translucent pixel sends the whole block to the plain form.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(d, opaque), opaque)) != 0xFFFF) {
      BlendPlain(dst + i, src + i, 4);
      continue;
    }
    __m128i low = Over16(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    __m128i high = Over16(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    // Over an opaque destination the result is opaque, so alpha is forced to 255, replacing the
    // meaningless alpha lanes from Over16.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                     _mm_or_si128(_mm_packus_epi16(low, high), opaque));
  }
  BlendPlain(dst + i, src + i, n - i);
}

void FillSse2(Color32* dst, int n, Color32 c) {
  const __m128i wide = _mm_set1_epi32(static_cast<int>(Pack(c)));
  int i = 0;
  for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), wide);
  FillPlain(dst + i, n - i, c);
}

void MixRowsSse2(Color32* out, const Color32* a, const Color32* b, uint32_t w, int n) {
  // The same weight is needed in two shapes: 16-bit lanes for the integer lerp here, 32-bit lanes
  // for the float path below.
  const __m128i weight = _mm_set1_epi16(static_cast<short>(w));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    __m128i mixed = Lerp4(x, y, weight, weight);
    // The float path runs only when some pair differs in alpha, so opaque pictures stay on the
    // cheap integer path.
    if (!SameAlphas(x, y)) mixed = Mix2x4(x, y, mixed, _mm_set1_epi32(static_cast<int>(w)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), mixed);
  }
  MixRowsPlain(out + i, a + i, b + i, w, n - i);
}

void MixTapsSse2(Color32* out, const Color32* row, const Tap* taps, int n) {
  auto word = [row](int32_t at) { return static_cast<int>(Pack(row[at])); };
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    // Built in registers: staging through memory would stall on store forwarding.
    const Tap* t = taps + i;
    __m128i x, y;
    // Only the texels have to be shared; the four weights may still differ and are applied below.
    // When a picture is much enlarged this replaces eight fetches by two.
    if (t[0].a == t[3].a && t[0].b == t[3].b && t[1].a == t[0].a && t[2].a == t[0].a &&
        t[1].b == t[0].b && t[2].b == t[0].b) {
      // Magnified: four pixels between the same two texels.
      x = _mm_set1_epi32(word(t[0].a));
      y = _mm_set1_epi32(word(t[0].b));
    } else if (t[0].b == t[0].a + 1 && t[1].b == t[1].a + 1 && t[2].b == t[2].a + 1 &&
               t[3].b == t[3].a + 1) {
      // Neighbours (all but the clamped edges): each pair in one load.
      auto pair = [row](int32_t at) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + at)); };
      // The two loads give a0 b0 a1 b1, and 0xD8 swaps the middle two into a0 a1 b0 b1. Joining
      // the low halves of p01 and p23 then yields the four a texels, and the high halves the four
      // b texels.
      __m128i p01 = _mm_shuffle_epi32(_mm_unpacklo_epi64(pair(t[0].a), pair(t[1].a)), 0xD8);
      __m128i p23 = _mm_shuffle_epi32(_mm_unpacklo_epi64(pair(t[2].a), pair(t[3].a)), 0xD8);
      x = _mm_unpacklo_epi64(p01, p23);
      y = _mm_unpackhi_epi64(p01, p23);
    } else {
      // Taps that skip texels or have both indices on the same edge texel have no common pattern,
      // so the eight texels are read one by one.
      x = _mm_setr_epi32(word(t[0].a), word(t[1].a), word(t[2].a), word(t[3].a));
      y = _mm_setr_epi32(word(t[0].b), word(t[1].b), word(t[2].b), word(t[3].b));
    }
    auto w = [t](int k) { return static_cast<short>(t[k].w); };
    // Each weight is repeated four times because the lerp works on channels, and a pixel has four
    // of them.
    __m128i wLow = _mm_setr_epi16(w(0), w(0), w(0), w(0), w(1), w(1), w(1), w(1));
    __m128i wHigh = _mm_setr_epi16(w(2), w(2), w(2), w(2), w(3), w(3), w(3), w(3));
    __m128i mixed = Lerp4(x, y, wLow, wHigh);
    if (!SameAlphas(x, y)) mixed = Mix2x4(x, y, mixed, _mm_setr_epi32(w(0), w(1), w(2), w(3)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), mixed);
  }
  MixTapsPlain(out + i, row, taps + i, n - i);
}

// Mix2 of four pixel pairs, each by its own weight (a 32-bit lane each).
inline __m128i Mix2Each4(__m128i x, __m128i y, __m128i weights) {
  __m128i pairs = _mm_packs_epi32(weights, weights);  // w0 w1 w2 w3 w0 w1 w2 w3
  pairs = _mm_unpacklo_epi16(pairs, pairs);            // w0 w0 w1 w1 w2 w2 w3 w3
  // Unpacking the doubled weights once more gives w0 four times and w1 four times, then the same
  // for w2 and w3, which are the lanes Lerp4 expects.
  __m128i mixed = Lerp4(x, y, _mm_unpacklo_epi32(pairs, pairs), _mm_unpackhi_epi32(pairs, pairs));
  return SameAlphas(x, y) ? mixed : Mix2x4(x, y, mixed, weights);
}

// FloorToInt on four lanes: the truncation, one less where that rounded up.
inline __m128i Floor4(__m128 t) {
  // The comparison yields all ones, which is -1 as an integer, where truncation went up. -1.25
  // truncates to -1, is less than it, and becomes -2; 2.75 stays 2.
  __m128i truncated = _mm_cvttps_epi32(t);
  return _mm_add_epi32(truncated, _mm_castps_si128(_mm_cmplt_ps(t, _mm_cvtepi32_ps(truncated))));
}

// Bilinear's FloorToInt(t * 256) - 128, the product in floats as it is there.
inline __m128i FixedTexel4(__m128 t) {
  return _mm_sub_epi32(Floor4(_mm_mul_ps(t, _mm_set1_ps(256.0f))), _mm_set1_epi32(128));
}

void SampleLineSse2(Color32* out, const Sampling& s, TexelLine line, int i0, int n) {
  const __m128 u = _mm_set1_ps(line.u), v = _mm_set1_ps(line.v);
  const __m128 du = _mm_set1_ps(line.du), dv = _mm_set1_ps(line.dv);
  const __m128i lanes = _mm_setr_epi32(0, 1, 2, 3), byte = _mm_set1_epi32(255);
  const Texture& texture = s.texture;
  const int w = texture.width(), h = texture.height();
  const bool bilinear = s.filter == TextureFilter::Bilinear;
  int k = 0;
  for (; k + 4 <= n; k += 4) {
    // u + du * i exactly as the plain form has it: a product, then a sum, never fused.
    __m128 i = _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(i0 + k), lanes));
    __m128 tx = _mm_add_ps(u, _mm_mul_ps(du, i)), ty = _mm_add_ps(v, _mm_mul_ps(dv, i));
    // No gathers here: each texel is fetched on its own.
    alignas(16) int32_t x0[4], y0[4];
    if (!bilinear) {
      _mm_store_si128(reinterpret_cast<__m128i*>(x0), Floor4(tx));
      _mm_store_si128(reinterpret_cast<__m128i*>(y0), Floor4(ty));
      // Every index goes through WrapIndex, inside or not, so this branch needs no separate edge
      // case.
      for (int p = 0; p < 4; ++p)
        out[k + p] = texture.Row(WrapIndex(y0[p], h, s.wrap))[WrapIndex(x0[p], w, s.wrap)];
      continue;
    }
    __m128i fx = FixedTexel4(tx), fy = FixedTexel4(ty);
    // The shift has to keep the sign: a position of -64 belongs to column -1, not to a huge
    // positive one.
    _mm_store_si128(reinterpret_cast<__m128i*>(x0), _mm_srai_epi32(fx, 8));
    _mm_store_si128(reinterpret_cast<__m128i*>(y0), _mm_srai_epi32(fy, 8));
    TexelSquare at[4];
    for (int p = 0; p < 4; ++p) at[p] = SquareAt(texture, s.wrap, x0[p], y0[p]);
    // Turns the four squares around: picks one corner out of each, so that a register holds the
    // same corner for four pixels.
    auto texels = [&](Color32 TexelSquare::*c) {
      auto word = [&](int p) { return static_cast<int>(Pack(at[p].*c)); };
      return _mm_setr_epi32(word(0), word(1), word(2), word(3));
    };
    __m128i wx = _mm_and_si128(fx, byte), wy = _mm_and_si128(fy, byte);
    // Columns are mixed first and rows after, as in Bilinear. Each mix rounds, so the other order
    // could give different bits.
    __m128i top = Mix2Each4(texels(&TexelSquare::c00), texels(&TexelSquare::c10), wx);
    __m128i bottom = Mix2Each4(texels(&TexelSquare::c01), texels(&TexelSquare::c11), wx);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), Mix2Each4(top, bottom, wy));
  }
  // Passes on i0 + k, not i0, so that the last pixels continue the same line.
  SampleLinePlain(out + k, s, line, i0 + k, n - k);
}

#endif

// ---- AVX2: eight pixels, the SSE2 steps on both 128-bit halves -------------------------------------
// Each clears the upper halves before it hands the tail to SSE2 code: the compiler leaves that
// out before a tail call, and SSE2 code after dirty upper halves runs several times slower.

#if defined(RIDDLET_AVX2)

AVX2_FUNCTION inline __m256i Alphas256() { return _mm256_set1_epi32(static_cast<int>(0xFF000000u)); }

// The byte mask has 32 bits here, so all bytes equal reads as -1 in an int.
AVX2_FUNCTION inline bool AllEqual32(__m256i x, __m256i y) {
  return _mm256_movemask_epi8(_mm256_cmpeq_epi32(x, y)) == -1;
}

AVX2_FUNCTION inline __m256i Over16x(__m256i s, __m256i d) {
  __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
  __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(s, a),
                               _mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), a)));
  t = _mm256_add_epi16(t, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// Makes the same choices as BlendSse2 for eight pixels at once, so all eight must be opaque, or
// all transparent, to take a shortcut.
AVX2_FUNCTION void BlendAvx2(Color32* dst, const Color32* src, int n) {
  const __m256i opaque = Alphas256(), zero = _mm256_setzero_si256();
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    __m256i sAlpha = _mm256_and_si256(s, opaque);
    if (AllEqual32(sAlpha, opaque)) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
      continue;
    }
    if (AllEqual32(sAlpha, zero)) continue;
    __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    if (!AllEqual32(_mm256_and_si256(d, opaque), opaque)) {
      BlendPlain(dst + i, src + i, 8);
      continue;
    }
    // Unpacking works inside each 128-bit half, so low holds pixels 0, 1, 4, 5 and high holds 2,
    // 3, 6, 7. The pack also works by halves and puts them back in order.
    __m256i low = Over16x(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
    __m256i high = Over16x(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                        _mm256_or_si256(_mm256_packus_epi16(low, high), opaque));
  }
  _mm256_zeroupper();
  // Up to seven pixels remain. For n = 15 the loop above does 8, SSE2 does 4 and the plain form
  // the last 3.
  BlendSse2(dst + i, src + i, n - i);
}

AVX2_FUNCTION void FillAvx2(Color32* dst, int n, Color32 c) {
  const __m256i wide = _mm256_set1_epi32(static_cast<int>(Pack(c)));
  int i = 0;
  for (; i + 8 <= n; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), wide);
  _mm256_zeroupper();
  FillPlain(dst + i, n - i, c);
}

// Mix2x4 on both halves: pixels 0-3 weighed by `first`, 4-7 by `second`.
AVX2_FUNCTION inline __m256i Mix2x8(__m256i x, __m256i y, __m256i lerped, __m128i first,
                                    __m128i second) {
  // Runs the SSE2 routine on each half instead of repeating it at double width, so the float steps
  // that must match MixWeighted have one vector form.
  __m128i low = Mix2x4(_mm256_castsi256_si128(x), _mm256_castsi256_si128(y),
                       _mm256_castsi256_si128(lerped), first);
  __m128i high = Mix2x4(_mm256_extracti128_si256(x, 1), _mm256_extracti128_si256(y, 1),
                        _mm256_extracti128_si256(lerped, 1), second);
  return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

// (x * inverse + y * weight + 128) >> 8 per lane, inverse = 256 - weight.
AVX2_FUNCTION inline __m256i Lerp16x(__m256i x, __m256i y, __m256i inverse, __m256i weight) {
  __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, inverse), _mm256_mullo_epi16(y, weight));
  return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_set1_epi16(128)), 8);
}

AVX2_FUNCTION void MixRowsAvx2(Color32* out, const Color32* a, const Color32* b, uint32_t w, int n) {
  const __m256i weight = _mm256_set1_epi16(static_cast<short>(w));
  // One weight serves the whole row, so its complement is worked out once outside the loop.
  const __m256i inverse = _mm256_sub_epi16(_mm256_set1_epi16(256), weight);
  const __m256i zero = _mm256_setzero_si256(), alphas = Alphas256();
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
    __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
    __m256i low = Lerp16x(_mm256_unpacklo_epi8(x, zero), _mm256_unpacklo_epi8(y, zero), inverse, weight);
    __m256i high = Lerp16x(_mm256_unpackhi_epi8(x, zero), _mm256_unpackhi_epi8(y, zero), inverse, weight);
    __m256i mixed = _mm256_packus_epi16(low, high);
    if (!AllEqual32(_mm256_and_si256(_mm256_xor_si256(x, y), alphas), zero))
      mixed = Mix2x8(x, y, mixed, _mm_set1_epi32(static_cast<int>(w)), _mm_set1_epi32(static_cast<int>(w)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), mixed);
  }
  _mm256_zeroupper();
  MixRowsSse2(out + i, a + i, b + i, w, n - i);
}

AVX2_FUNCTION inline __m256i Load8(const void* at) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

// from[offsets[0]] .. from[offsets[7]], the offsets below 8, or below 16 when wide.
AVX2_FUNCTION inline __m256i Fetch8(const Color32* from, __m256i offsets, bool wide) {
  // The permutation looks at the low three bits of an offset only. Offset 10 therefore picks
  // from[2] in near and from[8 + 2] in far, and the blend takes far because 10 is above 7.
  __m256i near = _mm256_permutevar8x32_epi32(Load8(from), offsets);
  if (!wide) return near;
  __m256i far = _mm256_permutevar8x32_epi32(Load8(from + 8), offsets);
  return _mm256_blendv_epi8(near, far, _mm256_cmpgt_epi32(offsets, _mm256_set1_epi32(7)));
}

// row[at[0]] .. row[at[7]].
AVX2_FUNCTION inline __m256i Gather8(const Color32* row, const int32_t* at) {
  // The indices count texels, hence the scale of 4 bytes. They are not checked and must lie inside
  // the row.
  return _mm256_i32gather_epi32(reinterpret_cast<const int*>(row), Load8(at), 4);
}

// octets, as and bs must all describe the same taps, as Stretch::Set leaves them: one octet for
// each full eight taps, one entry of as and bs for each tap.
AVX2_FUNCTION void StretchAvx2(Color32* out, const Color32* row, const Tap* taps,
                               const Stretch::Octet* octets, const int32_t* as, const int32_t* bs,
                               int n) {
  const __m256i zero = _mm256_setzero_si256(), alphas = Alphas256(), full = _mm256_set1_epi16(256);
  // Each pixel's weight into the lanes of its four channels, laid out as unpacking lays out the
  // pixels: 0, 1 | 4, 5 from the low bytes, 2, 3 | 6, 7 from the high ones.
  const __m256i spreadLow = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 2, 3, 2, 3, 2, 3, 2, 3,  //
                                             8, 9, 8, 9, 8, 9, 8, 9, 10, 11, 10, 11, 10, 11, 10, 11);
  const __m256i spreadHigh = _mm256_setr_epi8(4, 5, 4, 5, 4, 5, 4, 5, 6, 7, 6, 7, 6, 7, 6, 7,  //
                                              12, 13, 12, 13, 12, 13, 12, 13, 14, 15, 14, 15, 14, 15, 14, 15);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const Stretch::Octet& o = octets[i / 8];
    __m256i x, y;
    // A negative first marks an octet whose texels are too far apart, not neighbours, or too near
    // the row's end for whole-register loads.
    if (o.first >= 0) {
      __m256i offsets = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(o.offsets)));
      x = Fetch8(row + o.first, offsets, o.wide);
      // Starts one texel later with the same offsets, since in such an octet each b is a + 1.
      y = Fetch8(row + o.first + 1, offsets, o.wide);
    } else {
      // Shrunk pictures and clamped edges: each texel fetched on its own.
      x = Gather8(row, as + i), y = Gather8(row, bs + i);
    }
    __m128i weights = _mm_loadu_si128(reinterpret_cast<const __m128i*>(o.weights));
    // The byte shuffle cannot cross the 128-bit halves, yet the upper half needs weights 4 to 7.
    // With all eight weights in both halves, each can pick its own.
    __m256i both = _mm256_broadcastsi128_si256(weights);
    __m256i wLow = _mm256_shuffle_epi8(both, spreadLow), wHigh = _mm256_shuffle_epi8(both, spreadHigh);
    __m256i low = Lerp16x(_mm256_unpacklo_epi8(x, zero), _mm256_unpacklo_epi8(y, zero),
                          _mm256_sub_epi16(full, wLow), wLow);
    __m256i high = Lerp16x(_mm256_unpackhi_epi8(x, zero), _mm256_unpackhi_epi8(y, zero),
                           _mm256_sub_epi16(full, wHigh), wHigh);
    __m256i mixed = _mm256_packus_epi16(low, high);
    if (!AllEqual32(_mm256_and_si256(_mm256_xor_si256(x, y), alphas), zero))
      mixed = Mix2x8(x, y, mixed, _mm_cvtepu16_epi32(weights),
                     _mm_cvtepu16_epi32(_mm_srli_si128(weights, 8)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), mixed);
  }
  _mm256_zeroupper();
  MixTapsSse2(out + i, row, taps + i, n - i);
}

// Mix2 of eight pixel pairs, each by its own weight (a 32-bit lane each, below 256).
AVX2_FUNCTION inline __m256i Mix2Each8(__m256i x, __m256i y, __m256i weights) {
  const __m256i zero = _mm256_setzero_si256();
  // Each weight into its pixel's four 16-bit lanes, as unpacking lays out the pixels.
  const __m256i spreadLow = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5,  //
                                             0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5);
  const __m256i spreadHigh = _mm256_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13,  //
                                              8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13);
  // The weights sit in 32-bit lanes of the half their pixels are in, so unlike in StretchAvx2 no
  // copy into both halves is needed.
  __m256i wLow = _mm256_shuffle_epi8(weights, spreadLow), wHigh = _mm256_shuffle_epi8(weights, spreadHigh);
  const __m256i full = _mm256_set1_epi16(256);
  __m256i low = Lerp16x(_mm256_unpacklo_epi8(x, zero), _mm256_unpacklo_epi8(y, zero),
                        _mm256_sub_epi16(full, wLow), wLow);
  __m256i high = Lerp16x(_mm256_unpackhi_epi8(x, zero), _mm256_unpackhi_epi8(y, zero),
                         _mm256_sub_epi16(full, wHigh), wHigh);
  __m256i mixed = _mm256_packus_epi16(low, high);
  if (AllEqual32(_mm256_and_si256(_mm256_xor_si256(x, y), Alphas256()), zero)) return mixed;
  return Mix2x8(x, y, mixed, _mm256_castsi256_si128(weights), _mm256_extracti128_si256(weights, 1));
}

// Floor4 and FixedTexel4 on eight lanes.
AVX2_FUNCTION inline __m256i Floor8(__m256 t) {
  __m256i truncated = _mm256_cvttps_epi32(t);
  return _mm256_add_epi32(truncated, _mm256_castps_si256(_mm256_cmp_ps(t, _mm256_cvtepi32_ps(truncated), _CMP_LT_OQ)));
}
AVX2_FUNCTION inline __m256i FixedTexel8(__m256 t) {
  return _mm256_sub_epi32(Floor8(_mm256_mul_ps(t, _mm256_set1_ps(256.0f))), _mm256_set1_epi32(128));
}

// Columns (or rows) brought inside 0..size-1 as WrapIndex does: only lanes past an end need it.
AVX2_FUNCTION inline __m256i Wrap8(__m256i at, int size, TextureWrap wrap) {
  // Lanes already inside are returned untouched, which is the usual case away from the edges.
  // Clamp is done in registers; other modes go through memory and WrapIndex lane by lane.
  const __m256i zero = _mm256_setzero_si256(), last = _mm256_set1_epi32(size - 1);
  __m256i outside = _mm256_or_si256(_mm256_cmpgt_epi32(zero, at), _mm256_cmpgt_epi32(at, last));
  if (AllEqual32(outside, zero)) return at;
  if (wrap == TextureWrap::Clamp) return _mm256_min_epi32(_mm256_max_epi32(at, zero), last);
  alignas(32) int32_t lanes[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), at);
  for (int32_t& lane : lanes) lane = WrapIndex(lane, size, wrap);
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes));
}

// texels[row + column] of each lane.
AVX2_FUNCTION inline __m256i GatherAt(const int* texels, __m256i row, __m256i column) {
  // row is already multiplied by the texture's width, so the sum is an index from the first texel
  // of the texture.
  return _mm256_i32gather_epi32(texels, _mm256_add_epi32(row, column), 4);
}

AVX2_FUNCTION void SampleLineAvx2(Color32* out, const Sampling& s, TexelLine line, int i0, int n) {
  const __m256 u = _mm256_set1_ps(line.u), v = _mm256_set1_ps(line.v);
  const __m256 du = _mm256_set1_ps(line.du), dv = _mm256_set1_ps(line.dv);
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), byte = _mm256_set1_epi32(255);
  const __m256i one = _mm256_set1_epi32(1);
  const int w = s.texture.width(), h = s.texture.height();
  const __m256i stride = _mm256_set1_epi32(w);
  // All texels are addressed from row 0 with a stride of w, so this form relies on the texture's
  // rows following one another without padding.
  const int* texels = reinterpret_cast<const int*>(s.texture.Row(0));
  const bool bilinear = s.filter == TextureFilter::Bilinear;
  int k = 0;
  for (; k + 8 <= n; k += 8) {
    // u + du * i exactly as the plain form has it: a product, then a sum, never fused.
    __m256 i = _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(i0 + k), lanes));
    __m256 tx = _mm256_add_ps(u, _mm256_mul_ps(du, i)), ty = _mm256_add_ps(v, _mm256_mul_ps(dv, i));
    if (!bilinear) {
      // Rows are wrapped before the multiplication; wrapping the product instead would compare
      // texel offsets with a height.
      __m256i row = _mm256_mullo_epi32(Wrap8(Floor8(ty), h, s.wrap), stride);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), GatherAt(texels, row, Wrap8(Floor8(tx), w, s.wrap)));
      continue;
    }
    __m256i fx = FixedTexel8(tx), fy = FixedTexel8(ty);
    // Bilinear wraps both texels once either is past an end; wrapping each alone gives the same.
    __m256i x0 = _mm256_srai_epi32(fx, 8), y0 = _mm256_srai_epi32(fy, 8);
    __m256i xa = Wrap8(x0, w, s.wrap), xb = Wrap8(_mm256_add_epi32(x0, one), w, s.wrap);
    __m256i ya = _mm256_mullo_epi32(Wrap8(y0, h, s.wrap), stride);
    __m256i yb = _mm256_mullo_epi32(Wrap8(_mm256_add_epi32(y0, one), h, s.wrap), stride);
    __m256i wx = _mm256_and_si256(fx, byte), wy = _mm256_and_si256(fy, byte);
    __m256i top = Mix2Each8(GatherAt(texels, ya, xa), GatherAt(texels, ya, xb), wx);
    __m256i bottom = Mix2Each8(GatherAt(texels, yb, xa), GatherAt(texels, yb, xb), wx);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), Mix2Each8(top, bottom, wy));
  }
  _mm256_zeroupper();
  SampleLineSse2(out + k, s, line, i0 + k, n - k);
}

#endif

}  // namespace

// A form that was not compiled in falls through to the next narrower one. Avx2 may be passed only
// on a processor that has it, as Best finds out; it is not tested again here.
void Blend(Color32* dst, const Color32* src, int n, Simd simd) {
#if defined(RIDDLET_AVX2)
  if (simd == Simd::Avx2) return BlendAvx2(dst, src, n);
#endif
#if defined(__SSE2__)
  if (simd != Simd::Plain) return BlendSse2(dst, src, n);
#endif
  BlendPlain(dst, src, n);
}

void Fill(Color32* dst, int n, Color32 c, Simd simd) {
  // Must come before memset, where a negative count would turn into an enormous size.
  if (n <= 0) return;
  // When all four bytes are equal, as in opaque white, the run is just repeated bytes and memset
  // can write it whatever form was asked for.
  if (c.r == c.g && c.g == c.b && c.b == c.a)
    return void(std::memset(static_cast<void*>(dst), c.r, static_cast<size_t>(n) * sizeof(Color32)));
#if defined(RIDDLET_AVX2)
  if (simd == Simd::Avx2) return FillAvx2(dst, n, c);
#endif
#if defined(__SSE2__)
  if (simd != Simd::Plain) return FillSse2(dst, n, c);
#endif
  FillPlain(dst, n, c);
}

void MixRows(Color32* out, const Color32* a, const Color32* b, uint32_t w, int n, Simd simd) {
#if defined(RIDDLET_AVX2)
  if (simd == Simd::Avx2) return MixRowsAvx2(out, a, b, w, n);
#endif
#if defined(__SSE2__)
  if (simd != Simd::Plain) return MixRowsSse2(out, a, b, w, n);
#endif
  MixRowsPlain(out, a, b, w, n);
}

void SampleLine(Color32* out, const Sampling& sampling, TexelLine line, int i0, int n, Simd simd) {
#if defined(RIDDLET_AVX2)
  if (simd == Simd::Avx2) return SampleLineAvx2(out, sampling, line, i0, n);
#endif
#if defined(__SSE2__)
  if (simd != Simd::Plain) return SampleLineSse2(out, sampling, line, i0, n);
#endif
  SampleLinePlain(out, sampling, line, i0, n);
}

// Does the work that depends only on the taps once, so that Apply can repeat it cheaply for each
// row. The taps are copied, so the caller's span need not outlive the call.
void Stretch::Set(std::span<const Tap> taps, int rowWidth) {
  taps_.assign(taps.begin(), taps.end());
  as_.resize(taps.size()), bs_.resize(taps.size());
  for (size_t i = 0; i < taps.size(); ++i) as_[i] = taps[i].a, bs_[i] = taps[i].b;
  // Only full groups of eight get an octet: 20 taps make 2 octets, and the last 4 taps are left to
  // MixTapsSse2.
  octets_.resize(taps.size() / 8);
  for (size_t k = 0; k < octets_.size(); ++k) {
    const Tap* t = taps.data() + k * 8;
    Octet& o = octets_[k];
    // Finds the smallest and largest a of the group, since taps need not be in rising order.
    int32_t first = t[0].a, last = t[0].a;
    bool neighbours = true;
    for (int p = 0; p < 8; ++p) {
      first = std::min(first, t[p].a), last = std::max(last, t[p].a);
      neighbours = neighbours && t[p].b == t[p].a + 1;
    }
    // The loads of eight (or sixteen) texels from `first` and the one after stay inside the row.
    bool wide = last - first >= 8;
    // With first = 10 and not wide, the loads read texels 10..17 and 11..18, so the row needs at
    // least 19 texels, which is first + 9. Wide loads reach eight texels further, to first + 16,
    // hence 17.
    bool near = neighbours && first >= 0 && last - first < 16 && first + (wide ? 17 : 9) <= rowWidth;
    o.first = near ? first : -1;
    o.wide = wide;
    for (int p = 0; p < 8; ++p) {
      // Offsets stay below 16 when near holds, so a byte is enough; otherwise they are not read
      // and are set to 0.
      o.offsets[p] = near ? static_cast<uint8_t>(t[p].a - first) : 0;
      o.weights[p] = static_cast<uint16_t>(t[p].w);
    }
  }
}

// The row must hold at least the rowWidth texels given to Set, because the octets were judged
// against that width. Only the AVX2 form uses them; the others work straight from the taps.
void Stretch::Apply(Color32* out, const Color32* row, Simd simd) const {
  const int n = size();
#if defined(RIDDLET_AVX2)
  if (simd == Simd::Avx2) return StretchAvx2(out, row, taps_.data(), octets_.data(), as_.data(), bs_.data(), n);
#endif
#if defined(__SSE2__)
  if (simd != Simd::Plain) return MixTapsSse2(out, row, taps_.data(), n);
#endif
  MixTapsPlain(out, row, taps_.data(), n);
}

}  // namespace PixelRuns
