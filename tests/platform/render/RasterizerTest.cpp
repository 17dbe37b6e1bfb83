#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/render/Rasterizer.hpp"

namespace {

constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kRed{255, 0, 0, 255};

// Adds one for each pixel equal to the given colour, so a blended or rounded neighbour of that
// colour is not counted.
int CountPixels(const Texture& t, Color32 c) {
  int n = 0;
  for (const Color32& p : t.pixels()) n += p == c;
  return n;
}

// A 2 x 2 texture: red and green on the top row, blue and white on the bottom row.
Texture Quadrants() {
  Texture t(2, 2);
  t.SetPixel(0, 0, {255, 0, 0, 255});
  t.SetPixel(1, 0, {0, 255, 0, 255});
  t.SetPixel(0, 1, {0, 0, 255, 255});
  t.SetPixel(1, 1, {255, 255, 255, 255});
  return t;
}

}  // namespace

TEST(RasterizerTest, RectanglesFillExactlyThePixelsWhoseCentresTheyCover) {
  struct Case {
    FloatRect rect;
    int pixels;
  };
  // In the first fractional case four centres, 2.5 to 5.5, lie on or between the edges on each
  // axis, so a count of 9 means that one of two opposite edges gives up the centres lying on it.
  // The cut rectangle spans -5 to 3, which leaves the centres 0.5, 1.5 and 2.5 on each axis, 3 x 3
  // = 9. A width of 0 covers nothing, whatever the height.
  const Case cases[] = {
      {{0, 0, 10, 10}, 100},
      {{2.5f, 2.5f, 3, 3}, 9},        // centres 3.5 .. 5.5 in each direction
      {{2.6f, 2.6f, 0.8f, 0.8f}, 0},  // misses every centre
      {{-5, -5, 8, 8}, 9},            // cut by the target's edge
      {{1, 1, 0, 4}, 0},
  };
  for (const Case& c : cases) {
    Texture target(10, 10, kBlack);
    Rasterizer(target).FillRect(c.rect, Color(1, 0, 0));
    EXPECT_EQ(CountPixels(target, kRed), c.pixels)
        << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x" << c.rect.height;
  }
}

TEST(RasterizerTest, TrianglesSharingAnEdgeDrawEachPixelOnce) {
  Texture target(16, 16, kBlack);
  Rasterizer raster(target);
  // A diagonal split of a skewed quad, drawn half transparent: a pixel drawn twice would be darker.
  const RasterVertex v[4] = {{{1.3f, 0.7f}}, {{15.1f, 2.2f}}, {{13.8f, 15.6f}}, {{0.4f, 12.9f}}};
  const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
  raster.DrawTriangles(v, indices, {}, Color(1, 1, 1, 0.5f));
  const Color32 kHalfGrey{128, 128, 128, 255};
  // White at half opacity over black gives 128. A pixel on the shared diagonal drawn by both
  // triangles would reach about 192, which is neither of the two allowed colours.
  for (const Color32& p : target.pixels()) EXPECT_TRUE(p == kBlack || p == kHalfGrey);
  // The quad's area is about 176 pixels. The lower bound catches a missing triangle or a wide gap,
  // which the colour check above would let through as black.
  EXPECT_GT(CountPixels(target, kHalfGrey), 150);
}

TEST(RasterizerTest, BlendsStraightAlphaOverOpaqueAndSeeThroughTargets) {
  Texture opaque(1, 1, {0, 0, 255, 255});
  Rasterizer(opaque).FillRect({0, 0, 1, 1}, Color(1, 0, 0, 0.25f));
  // An opacity of 0.25 becomes 64 of 255, so red is 64 and blue keeps 255 - 64 = 191. The target
  // was opaque and has to stay so.
  EXPECT_EQ(opaque.GetPixel(0, 0), (Color32{64, 0, 191, 255}));

  // Over a transparent pixel the colour stays the source's and the alpha is the source's.
  Texture empty(1, 1, {0, 0, 0, 0});
  Rasterizer(empty).FillRect({0, 0, 1, 1}, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(empty.GetPixel(0, 0), (Color32{255, 0, 0, 128}));

  // Half over half: alpha 0.75, colour weighted 2 : 1 toward the top layer.
  Rasterizer(empty).FillRect({0, 0, 1, 1}, Color(0, 0, 1, 0.5f));
  // This draw lands on the pixel the previous one left, so the order of the two matters. With 0.5
  // stored as 128, the alpha is 128 + 128 * 127 / 255, about 192. Blue holds 128 of those 192
  // parts, which gives 170, and red gets the remaining 85.
  EXPECT_EQ(empty.GetPixel(0, 0), (Color32{85, 0, 170, 192}));
}

TEST(RasterizerTest, TextureCoordinatesStartAtTheBottomLeft) {
  Texture source = Quadrants();
  source.filterMode = TextureFilter::Nearest;
  Texture target(4, 4, kBlack);
  // Image-like placement: v = 1 at the top of the destination.
  Rasterizer(target).DrawImage(source, {0, 0, 2, 2}, {0, 0, 4, 4}, Color::White());
  // Each texel covers a block of 2 x 2 pixels, so the four corners of the target show the four
  // texels the same way up as they are stored.
  EXPECT_EQ(target.GetPixel(0, 0), source.GetPixel(0, 0));
  EXPECT_EQ(target.GetPixel(3, 0), source.GetPixel(1, 0));
  EXPECT_EQ(target.GetPixel(0, 3), source.GetPixel(0, 1));
  EXPECT_EQ(target.GetPixel(3, 3), source.GetPixel(1, 1));

  // A quad with uv (0, 0) at its top-left corner shows the bottom row there.
  Texture flipped(4, 4, kBlack);
  const RasterVertex quad[4] = {
      {{0, 0}, {0, 0}}, {{4, 0}, {1, 0}}, {{4, 4}, {1, 1}}, {{0, 4}, {0, 1}}};
  Rasterizer(flipped).DrawQuad(quad, TextureSampling::Of(source), Color::White());
  // The centre of pixel (0, 0) has uv (0.125, 0.125). A small v means the bottom of the texture,
  // which is stored as row y = 1.
  EXPECT_EQ(flipped.GetPixel(0, 0), source.GetPixel(0, 1));
  EXPECT_EQ(flipped.GetPixel(3, 3), source.GetPixel(1, 0));
}

TEST(RasterizerTest, TintAndVertexColoursMultiplyTheTexture) {
  Texture white(1, 1, {255, 255, 255, 255});
  Texture target(8, 1, kBlack);
  // The left corners are red and the right ones blue. The centre of pixel 0 is 1/16 of the way
  // across, so red is about 239 and blue about 16, and the bounds of 200 and 40 leave room for
  // rounding. The white texel leaves the vertex colours as they are.
  const RasterVertex quad[4] = {{{0, 0}, {0, 1}, Color(1, 0, 0)},
                                {{8, 0}, {1, 1}, Color(0, 0, 1)},
                                {{8, 1}, {1, 0}, Color(0, 0, 1)},
                                {{0, 1}, {0, 0}, Color(1, 0, 0)}};
  Rasterizer(target).DrawQuad(quad, TextureSampling::Of(white), Color(1, 1, 1, 1));
  EXPECT_GT(target.GetPixel(0, 0).r, 200);
  EXPECT_LT(target.GetPixel(0, 0).b, 40);
  EXPECT_GT(target.GetPixel(7, 0).b, 200);
  EXPECT_LT(target.GetPixel(7, 0).r, 40);

  Texture tinted(1, 1, kBlack);
  Rasterizer(tinted).DrawImage(white, {0, 0, 1, 1}, {0, 0, 1, 1}, Color(0, 1, 0, 1));
  EXPECT_EQ(tinted.GetPixel(0, 0), (Color32{0, 255, 0, 255}));
}

TEST(RasterizerTest, RepeatWrapTilesAndClampStretchesTheEdge) {
  Texture stripe(2, 1);
  stripe.SetPixel(0, 0, {255, 0, 0, 255});
  stripe.SetPixel(1, 0, {0, 0, 255, 255});
  // u runs from 0 to 2 over 8 pixels, so the texture fits in twice. Pixel 4 has u = 4.5 * 2 / 8 =
  // 1.125: repeating brings it back to 0.125, the red texel, while clamping holds it at the blue
  // edge. Pixel 6 has u = 1.625, which repeats to 0.625, blue.
  const RasterVertex quad[4] = {
      {{0, 0}, {0, 1}}, {{8, 0}, {2, 1}}, {{8, 1}, {2, 0}}, {{0, 1}, {0, 0}}};
  Texture repeated(8, 1, kBlack), clamped(8, 1, kBlack);
  Rasterizer(repeated).DrawQuad(quad, {&stripe, TextureWrap::Repeat, TextureFilter::Nearest},
                                Color::White());
  Rasterizer(clamped).DrawQuad(quad, {&stripe, TextureWrap::Clamp, TextureFilter::Nearest},
                               Color::White());
  EXPECT_EQ(repeated.GetPixel(4, 0), stripe.GetPixel(0, 0));
  EXPECT_EQ(repeated.GetPixel(6, 0), stripe.GetPixel(1, 0));
  EXPECT_EQ(clamped.GetPixel(4, 0), stripe.GetPixel(1, 0));
  EXPECT_EQ(clamped.GetPixel(7, 0), stripe.GetPixel(1, 0));
}

TEST(RasterizerTest, BilinearFilteringDoesNotBleedTheColourOfSeeThroughTexels) {
  // An opaque red texel beside a see-through black one: between them the red fades out, it does
  // not darken.
  Texture edge(2, 1);
  edge.SetPixel(0, 0, {255, 0, 0, 255});
  edge.SetPixel(1, 0, {0, 0, 0, 0});
  Texture target(8, 1, {0, 0, 0, 0});
  Rasterizer(target).DrawImage(edge, {0, 0, 2, 1}, {0, 0, 8, 1}, Color::White(),
                               TextureFilter::Bilinear);
  // The centre of pixel 4 falls at 1.125 texels, 5/8 of the way from the red centre at 0.5 to the
  // clear one at 1.5. About 3/8 of the alpha is left, yet red stays at 255 because a texel's
  // colour counts only by its alpha.
  Color32 middle = target.GetPixel(4, 0);
  EXPECT_EQ(middle.r, 255);
  EXPECT_GT(middle.a, 0);
  EXPECT_LT(middle.a, 255);
}

TEST(RasterizerTest, ClipAndMaskLimitWhereADrawLands) {
  Texture target(10, 10, kBlack);
  Rasterizer raster(target);
  raster.SetClip({2, 2, 3, 3});
  raster.FillRect({0, 0, 10, 10}, Color(1, 0, 0));
  // The clip keeps columns and rows 2 to 4, 3 x 3 pixels. Pixel (5, 5) is the first one past its
  // far corner.
  EXPECT_EQ(CountPixels(target, kRed), 9);
  EXPECT_EQ(target.GetPixel(2, 2), kRed);
  EXPECT_EQ(target.GetPixel(5, 5), kBlack);

  // The mask is the left half; the test picks inside or outside of it.
  MaskBuffer mask(10, 10);
  // A second Rasterizer without a clip makes the stamp, so the 3 x 3 clip set above plays no part
  // in the mask.
  Rasterizer stamper(target);
  const RasterVertex left[4] = {{{0, 0}}, {{5, 0}}, {{5, 10}}, {{0, 10}}};
  const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
  stamper.StampMask(mask, left, indices, {}, 0.5f);
  EXPECT_TRUE(mask.At(4, 9));
  EXPECT_FALSE(mask.At(5, 0));

  struct Case {
    MaskTest test;
    Color32 atLeft, atRight;
  };
  const Color32 kGreen{0, 255, 0, 255};
  // With MaskTest::None both halves are painted although a mask is set: the test mode decides, not
  // the presence of the buffer.
  for (const Case& c :
       {Case{MaskTest::VisibleInside, kGreen, kBlack},
        Case{MaskTest::VisibleOutside, kBlack, kGreen}, Case{MaskTest::None, kGreen, kGreen}}) {
    Texture frame(10, 10, kBlack);
    Rasterizer r(frame);
    r.SetMask(&mask, c.test);
    r.FillRect({0, 0, 10, 10}, Color(0, 1, 0));
    EXPECT_EQ(frame.GetPixel(1, 5), c.atLeft);
    EXPECT_EQ(frame.GetPixel(8, 5), c.atRight);
  }
}

TEST(RasterizerTest, AMaskCoversOnlyWhereTheTextureAlphaReachesTheCutoff) {
  Texture sprite(2, 1);
  sprite.SetPixel(0, 0, {255, 255, 255, 255});
  // The cutoff of 0.2 corresponds to an alpha of 51, so 40 falls below it and 255 passes. Each
  // texel spans two of the four pixels, hence the mask covers 0 and 1 but not 2 and 3.
  sprite.SetPixel(1, 0, {255, 255, 255, 40});
  Texture target(4, 1);
  MaskBuffer mask(4, 1);
  const RasterVertex quad[4] = {
      {{0, 0}, {0, 1}}, {{4, 0}, {1, 1}}, {{4, 1}, {1, 0}}, {{0, 1}, {0, 0}}};
  const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
  Rasterizer(target).StampMask(mask, quad, indices,
                               {&sprite, TextureWrap::Clamp, TextureFilter::Nearest}, 0.2f);
  EXPECT_TRUE(mask.At(0, 0));
  EXPECT_TRUE(mask.At(1, 0));
  EXPECT_FALSE(mask.At(2, 0));
  EXPECT_FALSE(mask.At(3, 0));
}

TEST(RasterizerTest, DrawsMarkWhatTheyTouchedAsChanged) {
  Texture target(100, 100, kBlack);
  // Publishes what is pending from creating the texture, so that the version read next is a
  // baseline and the later change holds the rectangle alone.
  target.Apply();
  uint64_t before = target.version();
  Rasterizer(target).FillRect({10, 20, 5, 6}, Color(1, 0, 0));
  target.Apply();
  EXPECT_EQ(target.ChangedSince(before), (PixelRect{10, 20, 5, 6}));
}

TEST(RasterizerTest, ConvexPolygonsFillInEitherWinding) {
  const Vector2 clockwise[3] = {{0, 0}, {10, 0}, {0, 10}};
  const Vector2 counter[3] = {{0, 0}, {0, 10}, {10, 0}};
  Texture a(10, 10, kBlack), b(10, 10, kBlack);
  Rasterizer(a).FillPolygon(clockwise, Color(1, 0, 0));
  Rasterizer(b).FillPolygon(counter, Color(1, 0, 0));
  EXPECT_EQ(a.pixels(), b.pixels());
  // Row y has 9 - y centres inside, and 9 + 8 + ... + 0 is 45. The ten centres exactly on the
  // diagonal are left out, in both windings.
  EXPECT_EQ(CountPixels(a, kRed), 45);  // the centres strictly below the diagonal x + y = 10
}

TEST(RasterizerTest, BilinearFilteringMixesNeighboursAlikeAtAnyAngleAndScale) {
  Texture stripe(2, 1);
  stripe.SetPixel(0, 0, {255, 0, 0, 255});
  stripe.SetPixel(1, 0, {0, 0, 255, 255});
  const TextureSampling bilinear{&stripe, TextureWrap::Clamp, TextureFilter::Bilinear};
  // Stretched along x, and the same stretched along y (a quad turned a quarter).
  Texture across(8, 1, kBlack), down(1, 8, kBlack);
  Rasterizer(across).DrawImage(stripe, {0, 0, 2, 1}, {0, 0, 8, 1}, Color::White(),
                               TextureFilter::Bilinear);
  // u follows y here, so pixel (0, i) samples the same place in the stripe as pixel (i, 0) of the
  // other target.
  const RasterVertex turned[4] = {
      {{1, 0}, {0, 1}}, {{1, 8}, {1, 1}}, {{0, 8}, {1, 0}}, {{0, 0}, {0, 0}}};
  Rasterizer(down).DrawQuad(turned, bilinear, Color::White());
  for (int i = 0; i < 8; ++i) {
    // One step of difference is allowed for rounding, since the two directions need not be
    // computed alike.
    EXPECT_NEAR(across.GetPixel(i, 0).r, down.GetPixel(0, i).r, 1) << i;
    EXPECT_NEAR(across.GetPixel(i, 0).b, down.GetPixel(0, i).b, 1) << i;
  }
  // The centre of pixel 0 falls at 0.125 texels, before the first texel centre at 0.5, so clamping
  // leaves nothing but red to mix.
  EXPECT_EQ(across.GetPixel(0, 0), kRed) << "clamped at the edge";
  EXPECT_NEAR(across.GetPixel(4, 0).r, 96, 2) << "5/8 of the way from the red centre to the blue";

  // Shrunk to half: each pixel lands between two texels and takes half of each.
  Texture alternating(4, 1);
  for (int x = 0; x < 4; ++x) alternating.SetPixel(x, 0, x % 2 ? Color32{0, 0, 255, 255} : kRed);
  Texture half(2, 1, kBlack);
  Rasterizer(half).DrawImage(alternating, {0, 0, 4, 1}, {0, 0, 2, 1}, Color::White(),
                             TextureFilter::Bilinear);
  // The centre of pixel 0 falls at texel position 1.0, midway between the centres 0.5 and 1.5.
  // Half of 255 is 127.5, which rounds up to 128 in both channels.
  EXPECT_EQ(half.GetPixel(0, 0), (Color32{128, 0, 128, 255}));
  EXPECT_EQ(half.GetPixel(1, 0), (Color32{128, 0, 128, 255}));
}

TEST(RasterizerTest, BrokenOrFarOffCornersDrawNothingOutsideTheTarget) {
  Texture target(8, 8, kBlack);
  Rasterizer raster(target);
  const float nan = std::nanf("");
  const RasterVertex broken[3] = {{{0, 0}}, {{nan, 4}}, {{4, 8}}};
  // These corners are finite and enclose the origin, yet the triangle is expected to be dropped
  // whole rather than cut to the target like the one with corners at 1e6.
  const RasterVertex huge[3] = {{{-1e30f, -1e30f}}, {{1e30f, 0}}, {{0, 1e30f}}};
  const RasterVertex wide[3] = {{{-1e6f, -1e6f}}, {{1e6f, -1e6f}}, {{0, 1e6f}}};
  const uint32_t indices[3] = {0, 1, 2};
  raster.DrawTriangles(broken, indices, {}, Color(1, 0, 0));
  raster.DrawTriangles(huge, indices, {}, Color(1, 0, 0));
  MaskBuffer mask(8, 8);
  raster.StampMask(mask, broken, indices, {}, 0.5f);
  EXPECT_EQ(CountPixels(target, kRed), 0);
  EXPECT_FALSE(mask.At(1, 1));
  // One broken corner rejects the entire polygon; the two good ones must not leave a partial fill.
  const Vector2 polygon[3] = {{0, 0}, {nan, nan}, {8, 8}};
  raster.FillPolygon(polygon, Color(1, 0, 0));
  EXPECT_EQ(CountPixels(target, kRed), 0);
  // Far beyond the target but finite: cut to it.
  raster.DrawTriangles(wide, indices, {}, Color(1, 0, 0));
  // The triangle is about a million units wide at the target's height, so it covers all 8 x 8
  // pixels.
  EXPECT_EQ(CountPixels(target, kRed), 64);
}

namespace {

// A picture of 48 x 40 texels with a different colour in each, some see-through.
Texture Gradient48x40() {
  Texture t(48, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 48; ++x)
      t.SetPixel(x, y, {static_cast<uint8_t>(x * 5), static_cast<uint8_t>(y * 6),
                        static_cast<uint8_t>((x * y) & 255), static_cast<uint8_t>(x < 8 ? 120 : 255)});
  return t;
}

// Stamps an opaque rectangle into the mask.
void StampRect(Texture& target, MaskBuffer& mask, FloatRect r) {
  const RasterVertex quad[4] = {
      {{r.x, r.y}}, {{r.x + r.width, r.y}}, {{r.x + r.width, r.y + r.height}}, {{r.x, r.y + r.height}}};
  const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
  Rasterizer(target).StampMask(mask, quad, indices, {}, 0.5f);
}

}  // namespace

// A masked picture shows exactly the unmasked picture's pixels where the mask lets it, and
// leaves the rest alone: the mask covering part of it, all of it, none (off screen), each way.
TEST(RasterizerTest, AMaskedPictureShowsTheUnmaskedPixelsWhereTheMaskLetsIt) {
  constexpr int kW = 64, kH = 56;
  const Color32 kBackground{10, 20, 30, 255};
  Texture picture = Gradient48x40();
  struct Case {
    const char* what;
    FloatRect stamp;
    MaskTest test;
    FloatRect dest;  // minified, magnified, flipped
    float turn = 0;  // radians about its centre
  };
  const FloatRect shrunk{3.3f, 2.6f, 31.4f, 27.1f}, grown{-6.2f, -3.7f, 71.5f, 63.9f},
      flipped{40.5f, 30.2f, -33.7f, -25.4f};
  for (const Case& c : {
           Case{"part of it", {10.5f, 6.2f, 17.3f, 40}, MaskTest::VisibleInside, shrunk},
           Case{"part of it, outside", {10.5f, 6.2f, 17.3f, 40}, MaskTest::VisibleOutside, shrunk},
           Case{"part of it, magnified", {20.2f, 11.7f, 9.6f, 13.1f}, MaskTest::VisibleInside, grown},
           Case{"part of it, flipped", {20.2f, 11.7f, 9.6f, 13.1f}, MaskTest::VisibleInside, flipped},
           Case{"part of it, turned", {10.5f, 6.2f, 17.3f, 40}, MaskTest::VisibleInside, shrunk, 0.6f},
           Case{"part of it, turned, outside", {20.2f, 11.7f, 9.6f, 13.1f}, MaskTest::VisibleOutside, grown, -2.3f},
           Case{"all of it", {-10, -10, 100, 100}, MaskTest::VisibleInside, grown},
           Case{"off screen", {200, 300, 40, 40}, MaskTest::VisibleInside, shrunk},
           Case{"off screen, outside", {-90, 10, 40, 40}, MaskTest::VisibleOutside, grown},
       }) {
    SCOPED_TRACE(c.what);
    Texture whole(kW, kH, kBackground), masked(kW, kH, kBackground);
    MaskBuffer mask(kW, kH);
    StampRect(masked, mask, c.stamp);
    auto draw = [&](Rasterizer& raster) {
      const Color tint(1, 0.8f, 0.9f, 0.9f);
      if (c.turn == 0)
        return raster.DrawImage(picture, {0, 0, 48, 40}, c.dest, tint, TextureFilter::Bilinear);
      Vector2 centre{c.dest.x + c.dest.width / 2, c.dest.y + c.dest.height / 2};
      float cs = std::cos(c.turn), sn = std::sin(c.turn);
      auto corner = [&](float sx, float sy, Vector2 uv) {
        Vector2 d{sx * c.dest.width / 2, sy * c.dest.height / 2};
        return RasterVertex{{centre.x + d.x * cs - d.y * sn, centre.y + d.x * sn + d.y * cs}, uv};
      };
      const RasterVertex quad[4] = {corner(-1, -1, {0, 1}), corner(1, -1, {1, 1}), corner(1, 1, {1, 0}),
                                    corner(-1, 1, {0, 0})};
      raster.DrawQuad(quad, {&picture, TextureWrap::Clamp, TextureFilter::Bilinear}, tint);
    };
    Rasterizer unmasked(whole);
    draw(unmasked);
    Rasterizer raster(masked);
    raster.SetMask(&mask, c.test);
    draw(raster);
    int shown = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        bool visible = mask.At(x, y) == (c.test == MaskTest::VisibleInside);
        shown += visible && whole.GetPixel(x, y) != kBackground;
        ASSERT_EQ(masked.GetPixel(x, y), visible ? whole.GetPixel(x, y) : kBackground) << x << "," << y;
      }
    EXPECT_EQ(shown > 0, std::string(c.what) != "off screen");
  }
}

// The mask's box forgets a stamp only once a clear took in all of it: a clear of part of the
// screen keeps what it left set visible to the next masked draw.
TEST(RasterizerTest, AMaskClearedInPartKeepsShowingWhatItLeftSet) {
  Texture target(40, 20, kBlack);
  MaskBuffer mask(40, 20);
  StampRect(target, mask, {2, 2, 6, 6});
  Rasterizer raster(target);
  raster.SetClip({20, 0, 20, 20});
  raster.ClearMask(mask);
  raster.ResetClip();
  StampRect(target, mask, {30, 10, 5, 5});
  raster.SetMask(&mask, MaskTest::VisibleInside);
  raster.FillRect({0, 0, 40, 20}, Color(1, 0, 0));
  EXPECT_EQ(CountPixels(target, kRed), 36 + 25);

  raster.ClearMask(mask);  // all of it
  EXPECT_TRUE(mask.BoundsWithin({0, 0, 40, 20}).Empty());
  StampRect(target, mask, {12, 4, 3, 2});
  Texture again(40, 20, kBlack);
  Rasterizer other(again);
  other.SetMask(&mask, MaskTest::VisibleInside);
  other.FillRect({0, 0, 40, 20}, Color(1, 0, 0));
  EXPECT_EQ(CountPixels(again, kRed), 6);
  EXPECT_EQ(again.GetPixel(12, 4), kRed);
  // Outside the mask shows every pixel the earlier stamps set, had a clear left any.
  Texture outside(40, 20, kBlack);
  Rasterizer third(outside);
  third.SetMask(&mask, MaskTest::VisibleOutside);
  third.FillRect({0, 0, 40, 20}, Color(1, 0, 0));
  EXPECT_EQ(CountPixels(outside, kRed), 40 * 20 - 6);
}

// A turned picture fills the pixels whose centres lie inside its turned rectangle, each from the
// texel under its centre: a quarter turn, an eighth, nearly half and none.
TEST(RasterizerTest, ATurnedPictureFillsItsOwnRowsAndColumnsOnly) {
  // Left half red, right half blue, 8 x 4 texels over a 20 x 10 pixel rectangle.
  Texture halves(8, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) halves.SetPixel(x, y, x < 4 ? kRed : Color32{0, 0, 255, 255});
  const TextureSampling nearest{&halves, TextureWrap::Clamp, TextureFilter::Nearest};
  const Vector2 centre{20.37f, 19.71f};
  for (float degrees : {0.0f, 90.0f, 45.0f, 179.0f}) {
    SCOPED_TRACE(degrees);
    float a = degrees * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
    auto at = [&](float x, float y) { return Vector2{centre.x + x * c - y * s, centre.y + x * s + y * c}; };
    const RasterVertex quad[4] = {{at(-10, -5), {0, 1}}, {at(10, -5), {1, 1}}, {at(10, 5), {1, 0}},
                                  {at(-10, 5), {0, 0}}};
    Texture target(40, 40, kBlack);
    Rasterizer(target).DrawQuad(quad, nearest, Color::White());
    int wrong = 0, inside = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        // The centre carried back into the picture's own frame.
        float dx = x + 0.5f - centre.x, dy = y + 0.5f - centre.y;
        float px = dx * c + dy * s, py = -dx * s + dy * c;
        if (std::fabs(std::fabs(px) - 10) < 0.01f || std::fabs(std::fabs(py) - 5) < 0.01f ||
            std::fabs(px) < 0.01f)
          continue;  // on an edge or the seam: rounding decides
        bool in = std::fabs(px) < 10 && std::fabs(py) < 5;
        inside += in;
        Color32 want = !in ? kBlack : px < 0 ? kRed : Color32{0, 0, 255, 255};
        wrong += target.GetPixel(x, y) != want;
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_NEAR(inside, 200, 12);
  }
}
