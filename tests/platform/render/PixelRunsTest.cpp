#include "platform/render/PixelRuns.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using PixelRuns::Simd;

// Pixels with the alphas drawing meets most: opaque, see-through, and anything between, so the
// vector paths take both their fast lanes and their hand-offs to the plain code.
std::vector<Color32> RandomPixels(std::mt19937& random, int n) {
  std::uniform_int_distribution<int> byte(0, 255), kind(0, 3);
  std::vector<Color32> pixels(static_cast<size_t>(n));
  for (Color32& p : pixels) {
    auto channel = [&] { return static_cast<uint8_t>(byte(random)); };
    int k = kind(random);
    uint8_t alpha = k == 0 ? 255 : (k == 1 ? 0 : (k == 2 ? 128 : channel()));
    p = {channel(), channel(), channel(), alpha};
  }
  return pixels;
}

// Every vector form against the plain one, on random rows of awkward lengths.
TEST(PixelRunsTest, VectorFormsGiveThePlainFormsPixels) {
  std::mt19937 random(7);
  for (Simd simd : {Simd::Sse2, Simd::Avx2}) {
    if (simd > PixelRuns::Best()) continue;
    for (int round = 0; round < 2000; ++round) {
      int n = static_cast<int>(random() % 70);
      auto a = RandomPixels(random, n + 1), b = RandomPixels(random, n + 1);
      // A target either opaque (the frame) or see-through (a texture being painted).
      auto target = RandomPixels(random, n + 1);
      if (round % 2)
        for (Color32& p : target) p.a = 255;
      auto w = static_cast<uint32_t>(random() % 257);  // 256: all of the second
      SCOPED_TRACE(::testing::Message() << "simd " << static_cast<int>(simd) << " n " << n);

      auto plain = target, vector = target;
      PixelRuns::Blend(plain.data(), a.data(), n, Simd::Plain);
      PixelRuns::Blend(vector.data(), a.data(), n, simd);
      EXPECT_EQ(plain, vector) << "blend";

      PixelRuns::Fill(plain.data(), n, a[0], Simd::Plain);
      PixelRuns::Fill(vector.data(), n, a[0], simd);
      EXPECT_EQ(plain, vector) << "fill";

      PixelRuns::MixRows(plain.data(), a.data(), b.data(), w, n, Simd::Plain);
      PixelRuns::MixRows(vector.data(), a.data(), b.data(), w, n, simd);
      EXPECT_EQ(plain, vector) << "rows";

      std::vector<PixelRuns::Tap> taps(static_cast<size_t>(n));
      // Scattered columns, or stretched ones where neighbouring pixels share their two texels.
      int perTexel = static_cast<int>(round % 6);
      for (int i = 0; i < n; ++i) {
        auto column = static_cast<int32_t>(perTexel ? (i / perTexel) % (n + 1) : random() % static_cast<unsigned>(n + 1));
        taps[static_cast<size_t>(i)] = {column, std::min(column + 1, n), static_cast<uint32_t>(random() % 256)};
      }
      PixelRuns::Stretch stretched;
      stretched.Set(taps, n + 1);
      stretched.Apply(plain.data(), a.data(), Simd::Plain);
      stretched.Apply(vector.data(), a.data(), simd);
      EXPECT_EQ(plain, vector) << "taps";
    }
  }
}

// Rows stretched as a picture's draw steps its columns: any width, starting column and scale,
// flipped or not, clamped at both ends, over texels opaque, see-through or between.
TEST(PixelRunsTest, StretchedRowsAreTheSameInEveryForm) {
  std::mt19937 random(11);
  for (int round = 0; round < 3000; ++round) {
    int width = 1 + static_cast<int>(random() % 300), n = static_cast<int>(random() % 400);
    auto row = RandomPixels(random, width);
    if (round % 3 == 0)
      for (Color32& p : row) p.a = 255;  // a backdrop: only the fast lanes
    // 16.16 texels a pixel, from a fifth of a texel to two and a half, a quarter of them flipped.
    auto step = static_cast<int64_t>(13107 + random() % 150000) * (round % 4 == 0 ? -1 : 1);
    int64_t u = (static_cast<int64_t>(random() % static_cast<unsigned>(width + 20)) - 10) << 16;
    u += random() % 65536;
    std::vector<PixelRuns::Tap> taps(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i, u += step) {
      auto column = static_cast<int32_t>(u >> 16);
      taps[static_cast<size_t>(i)] = {std::clamp(column, 0, width - 1),
                                      std::clamp(column + 1, 0, width - 1),
                                      static_cast<uint32_t>((u >> 8) & 255)};
    }
    PixelRuns::Stretch stretch;
    stretch.Set(taps, width);
    std::vector<Color32> plain(static_cast<size_t>(n));
    stretch.Apply(plain.data(), row.data(), Simd::Plain);
    for (Simd simd : {Simd::Sse2, Simd::Avx2}) {
      if (simd > PixelRuns::Best()) continue;
      std::vector<Color32> vector(static_cast<size_t>(n));
      stretch.Apply(vector.data(), row.data(), simd);
      ASSERT_EQ(plain, vector) << "simd " << static_cast<int>(simd) << " width " << width
                               << " n " << n << " step " << step;
    }
  }
}

// A turned picture's spans, bilinear or nearest: any angle and scale, flipped, far off either end of the texture,
// clamped or repeated, from any pixel of the line, over texels opaque, see-through or between.
TEST(PixelRunsTest, SampledLinesAreTheSameInEveryForm) {
  std::mt19937 random(13);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int round = 0; round < 1500; ++round) {
    int w = 1 + static_cast<int>(random() % 40), h = 1 + static_cast<int>(random() % 40);
    Texture texture(w, h);
    auto texels = RandomPixels(random, w * h);
    if (round % 3 == 0)
      for (Color32& p : texels) p.a = 255;  // a backdrop: only the fast lanes
    texture.SetPixels(texels);
    PixelRuns::Sampling sampling{texture, round % 2 ? TextureWrap::Repeat : TextureWrap::Clamp,
                                 round % 4 < 2 ? TextureFilter::Bilinear : TextureFilter::Nearest};
    // A fifth of a texel to three texels a pixel at any angle; starting up to a texture off.
    float angle = unit(random) * 6.2832f, scale = 0.2f + unit(random) * 2.8f;
    PixelRuns::TexelLine line{(unit(random) * 3 - 1) * static_cast<float>(w),
                              (unit(random) * 3 - 1) * static_cast<float>(h),
                              std::cos(angle) * scale, std::sin(angle) * scale};
    if (round % 5 == 0) line.dv = 0;  // along a row
    int i0 = static_cast<int>(random() % 200) - 100, n = static_cast<int>(random() % 90);
    std::vector<Color32> plain(static_cast<size_t>(n));
    PixelRuns::SampleLine(plain.data(), sampling, line, i0, n, Simd::Plain);
    for (Simd simd : {Simd::Sse2, Simd::Avx2}) {
      if (simd > PixelRuns::Best()) continue;
      std::vector<Color32> vector(static_cast<size_t>(n));
      PixelRuns::SampleLine(vector.data(), sampling, line, i0, n, simd);
      ASSERT_EQ(plain, vector) << "simd " << static_cast<int>(simd) << " round " << round;
    }
  }
}

// 0.5 + 0.7 * 10 is 7.5 in floats (the product rounds to 7), where a fused multiply-add would
// give just under it: the sample is texel 7 alone, not texel 6 with a 255th of its weight.
TEST(PixelRunsTest, SampledLinesRoundTheirStepsAsThePlainFormDoes) {
  Texture texture(16, 1);
  for (int x = 0; x < 16; ++x) texture.SetPixel(x, 0, {static_cast<uint8_t>(x == 7 ? 255 : 0), 0, 0, 255});
  for (Simd simd : {Simd::Plain, Simd::Sse2, Simd::Avx2}) {
    if (simd > PixelRuns::Best()) continue;
    std::vector<Color32> out(16);
    PixelRuns::SampleLine(out.data(), {texture, TextureWrap::Clamp, TextureFilter::Bilinear},
                          {0.5f, 0.5f, 0.7f, 0.0f}, 0, 16, simd);
    EXPECT_EQ(out[10], (Color32{255, 0, 0, 255})) << "simd " << static_cast<int>(simd);
  }
}

TEST(PixelRunsTest, MixingWeighsTexelsByTheirAlpha) {
  const Color32 red{255, 0, 0, 255}, clear{0, 0, 255, 0};
  EXPECT_EQ(PixelRuns::Mix2(red, red, 100), red);
  Color32 half = PixelRuns::Mix2(red, clear, 128);
  EXPECT_EQ(half.r, 255) << "the see-through texel lends no colour";
  EXPECT_EQ(half.b, 0);
  EXPECT_EQ(half.a, 128);
  EXPECT_EQ(PixelRuns::Mix2(red, {0, 0, 255, 255}, 256), (Color32{0, 0, 255, 255}));
}

}  // namespace
