// What drawing leaves out — draws painted over, wholly or in part, by a later opaque picture or
// clear, and the transparent margins of textures — changes no pixel: a frame drawn with a
// texture's coverage known equals the frame drawn with it forgotten, or drawn straight.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>

#include "platform/content/ContentLibrary.hpp"
#include "platform/render/DrawList.hpp"
#include "platform/render/Rasterizer.hpp"
#include "platform/render/Sprite.hpp"

namespace {

using Pictures = std::vector<std::shared_ptr<Texture>>;

// What a write over the whole texture would make of its coverage, without changing a pixel: a
// texture drawn after this is drawn everywhere its quad goes, and hides nothing.
void Forget(const Pictures& pictures) {
  for (const auto& t : pictures) {
    t->coverage();
    t->MarkDirty({0, 0, t->width(), t->height()});
    EXPECT_EQ(t->coverage().visible, (PixelRect{0, 0, t->width(), t->height()}));
    EXPECT_TRUE(t->coverage().opaque.Empty());
  }
}

// A picture whose pixels inside `inner` have random colours (opaque, or with random alpha), and
// are fully transparent outside.
std::shared_ptr<Texture> Picture(std::mt19937& random, int w, int h, PixelRect inner, bool opaque) {
  auto t = std::make_shared<Texture>(w, h);
  for (int y = inner.y; y < inner.y + inner.height; ++y)
    for (int x = inner.x; x < inner.x + inner.width; ++x) {
      auto byte = [&] { return static_cast<uint8_t>(random() & 255); };
      t->Row(y)[x] = {byte(), byte(), byte(), opaque ? uint8_t{255} : byte()};
    }
  return t;
}

RasterVertex Corner(Vector2 p, Vector2 uv, Color c = Color::White()) { return {p, uv, c}; }

// An upright or turned quad of the whole texture centred on `centre`, `size` pixels, maybe flipped.
void DrawPicture(Rasterizer& raster, const Texture& t, Vector2 centre, Vector2 size, float turn,
                 bool flip, TextureSampling sampling, Color tint) {
  float c = std::cos(turn), s = std::sin(turn);
  auto at = [&](float x, float y) {
    x *= size.x / 2, y *= size.y / 2;
    return Vector2{centre.x + x * c - y * s, centre.y + x * s + y * c};
  };
  float u0 = flip ? 1.0f : 0.0f, u1 = 1 - u0;
  const RasterVertex quad[4] = {Corner(at(-1, -1), {u0, 1}), Corner(at(1, -1), {u1, 1}),
                                Corner(at(1, 1), {u1, 0}), Corner(at(-1, 1), {u0, 0})};
  sampling.texture = &t;
  raster.DrawQuad(quad, sampling, tint);
}

// A frame of random draws over `pictures`, the first of which is drawn large enough to cover
// much of the frame: recorded, then replayed in `bands` (0: drawn straight, nothing left out).
std::vector<Color32> RandomFrame(uint32_t seed, const Pictures& pictures, int bands) {
  constexpr int kW = 120, kH = 160;
  std::mt19937 random(seed);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  auto chance = [&](float p) { return uniform(0, 1) < p; };
  FrameBuffer frame(kW, kH);
  DrawList list;
  MaskBuffer mask(kW, kH);
  frame.recording = bands > 0 ? &list : nullptr;
  Rasterizer raster(frame);
  raster.Clear(Color(uniform(0, 1), uniform(0, 1), uniform(0, 1), 1));
  auto sampling = [&] {
    return TextureSampling{nullptr, chance(0.8f) ? TextureWrap::Clamp : TextureWrap::Repeat,
                           chance(0.6f) ? TextureFilter::Bilinear : TextureFilter::Nearest};
  };
  auto tint = [&] {
    if (chance(0.5f)) return Color::White();
    return Color(uniform(0, 1), uniform(0, 1), uniform(0, 1), chance(0.7f) ? 1 : uniform(0, 1));
  };
  auto any = [&] { return pictures[random() % pictures.size()]; };
  for (int step = 0; step < 12; ++step) {
    if (chance(0.25f)) raster.SetClip({static_cast<int>(uniform(-10, 60)), static_cast<int>(uniform(-10, 80)),
                                       static_cast<int>(uniform(20, 130)), static_cast<int>(uniform(20, 170))});
    else raster.ResetClip();
    if (step == 4 || chance(0.1f)) {
      // The cover, upright, off-centre: past the frame's edges at step 4, or about as large as
      // it, or its texture enlarged as a backdrop is.
      const Texture& cover = *pictures[0];
      float enlarged = uniform(1.2f, 1.45f);
      Vector2 size = step == 4 ? Vector2{kW * uniform(1.4f, 1.6f), kH * uniform(1.4f, 1.6f)}
                     : chance(0.5f) ? Vector2{kW * uniform(0.8f, 1.4f), kH * uniform(0.8f, 1.4f)}
                                    : Vector2{cover.width() * enlarged, cover.height() * enlarged};
      DrawPicture(raster, cover, {kW / 2 + uniform(-20, 20), kH / 2 + uniform(-30, 30)}, size, 0,
                  chance(0.3f), sampling(), chance(0.7f) ? Color::White() : tint());
    } else if (chance(0.15f)) {
      raster.FillRect({uniform(-20, 100), uniform(-20, 140), uniform(5, 80), uniform(5, 80)},
                      Color(uniform(0, 1), 0.5f, 0.2f, chance(0.5f) ? 1 : 0.6f));
    } else if (chance(0.1f)) {
      // A box's corners out of order, crossed, or on whole and half pixels: an opaque fill hides
      // only what it paints.
      float x0 = std::round(uniform(-10, 60)) + (chance(0.5f) ? 0.5f : 0), x1 = x0 + std::round(uniform(1, 60));
      float y0 = std::round(uniform(-10, 80)) + (chance(0.5f) ? 0.5f : 0), y1 = y0 + std::round(uniform(1, 80));
      std::vector<Vector2> corners = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
      if (chance(0.4f)) std::swap(corners[0], corners[1]);  // an hourglass
      std::rotate(corners.begin(), corners.begin() + random() % 4, corners.end());
      raster.FillPolygon(chance(0.2f) ? std::span(corners).first(3) : std::span(corners), Color(0.1f, uniform(0, 1), 0.9f, 1));
    } else if (chance(0.15f)) {
      raster.ResetClip();
      raster.ClearMask(mask);
      const RasterVertex quad[4] = {Corner({10, 20}, {0, 1}), Corner({90, 20}, {1, 1}),
                                    Corner({90, 120}, {1, 0}), Corner({10, 120}, {0, 0})};
      static constexpr uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
      raster.StampMask(mask, quad, kQuad, {any().get(), TextureWrap::Clamp, TextureFilter::Nearest}, 0.5f);
      raster.SetMask(&mask, chance(0.5f) ? MaskTest::VisibleInside : MaskTest::VisibleOutside);
      DrawPicture(raster, *any(), {uniform(0, kW), uniform(0, kH)}, {uniform(20, 200), uniform(20, 200)}, 0,
                  false, sampling(), tint());
      raster.SetMask(nullptr, MaskTest::None);
    } else {
      DrawPicture(raster, *any(), {uniform(-20, kW + 20), uniform(-20, kH + 20)},
                  {uniform(8, 180), uniform(8, 220)}, chance(0.3f) ? uniform(0, 6.3f) : 0, chance(0.3f),
                  sampling(), tint());
    }
  }
  frame.recording = nullptr;
  if (bands > 0) list.Replay(frame.pixels, {0, 0, kW, kH}, bands);
  return frame.pixels.pixels();
}

TEST(HiddenDraws, RandomFramesWithOpaqueCoversAndTransparentMarginsMatchDrawingEverything) {
  std::mt19937 random(11);
  Pictures pictures = {
      Picture(random, 37, 53, {0, 0, 37, 53}, true),     // opaque all over
      Picture(random, 30, 40, {0, 6, 30, 28}, true),     // opaque rows between see-through ones
      Picture(random, 40, 30, {8, 5, 22, 17}, false),    // margins all round
      Picture(random, 25, 25, {0, 3, 9, 22}, false),     // touching its left and bottom edges
      Picture(random, 16, 16, {5, 5, 1, 1}, true),       // one opaque texel
      Picture(random, 12, 20, {0, 0, 0, 0}, true),       // nothing at all
      Picture(random, 64, 48, {0, 0, 64, 48}, true),     // about to be scratched
  };
  // Scratched as an erase cover does: through Row(), marked after its coverage was known; and
  // made the cover of half the frames.
  Texture& scratched = *pictures.back();
  const std::vector<Color32> unscratched = scratched.pixels();
  for (uint32_t seed = 0; seed < 120; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Pictures order = pictures;
    if (seed % 2) std::swap(order[0], order.back());
    for (const auto& t : pictures) t->SetPixels(t->pixels());  // measured afresh
    scratched.SetPixels(unscratched);
    scratched.coverage();
    for (int y = 20; y < 30; ++y)
      for (int x = 10; x < 40; ++x) scratched.Row(y)[x] = {};
    scratched.MarkDirty({10, 20, 30, 10});
    int bands = seed % 3 == 0 ? 1 : 4;
    std::vector<Color32> skipping = RandomFrame(seed, order, bands);
    ASSERT_EQ(skipping, RandomFrame(seed, order, 0)) << "drawn straight";
    Forget(pictures);
    std::vector<Color32> everything = RandomFrame(seed, order, bands);
    ASSERT_EQ(skipping, everything);
  }
}

// The shipped pictures as a level shows them: a scene backdrop enlarged past the screen's edges
// under the pack's sprites, most of which have see-through margins.
TEST(HiddenDraws, ShippedBackdropUnderShippedSpritesMatchesDrawingEverything) {
  namespace fs = std::filesystem;
  fs::path content = fs::path(RIDDLET_SOURCE_DIR) / "content";
  ContentLibrary library(content);
  std::vector<std::shared_ptr<const Sprite>> keep;
  Pictures pictures;
  auto load = [&](const std::string& path) {
    AssetLoad<Sprite> sprite = library.TryLoad<Sprite>(path);
    ASSERT_TRUE(sprite.asset) << path << ": " << sprite.error;
    keep.push_back(sprite.asset);
    pictures.push_back(sprite.asset->texture);
  };
  load("Sprites/Scenes/room");
  std::vector<std::string> sprites;  // in a fixed order: the frames pick them by index
  for (const char* level : {"Level 9", "Level 36"})
    for (const fs::directory_entry& entry : fs::directory_iterator(content / "Sprites" / "Levels" / level))
      if (entry.path().extension() == ".svg")
        sprites.push_back("Sprites/Levels/" + std::string(level) + "/" + entry.path().stem().string());
  std::sort(sprites.begin(), sprites.end());
  for (const std::string& path : sprites) load(path);
  ASSERT_GT(pictures.size(), 3u);
  EXPECT_EQ(pictures[0]->coverage().opaque, (PixelRect{0, 0, pictures[0]->width(), pictures[0]->height()}))
      << "a backdrop is opaque all over";
  for (uint32_t seed = 0; seed < 6; ++seed) {
    for (const auto& t : pictures) t->SetPixels(t->pixels());
    std::vector<Color32> skipping = RandomFrame(seed, pictures, 4);
    Forget(pictures);
    EXPECT_EQ(skipping, RandomFrame(seed, pictures, 4)) << "seed " << seed;
  }
}

// Draws of every row path, then opaque pictures over parts of them, their edges on, a pixel off
// and a texel in from the earlier draws' edges and the frame's; then a few draws over it all.
void PartlyCoveredFrame(Rasterizer& raster, MaskBuffer& mask, uint32_t seed, const Pictures& pictures,
                        const Pictures& covers) {
  const int w = mask.width(), h = mask.height();
  std::mt19937 random(seed);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  auto chance = [&](float p) { return uniform(0, 1) < p; };
  auto filter = [&] { return chance(0.5f) ? TextureFilter::Bilinear : TextureFilter::Nearest; };
  auto wrap = [&] { return chance(0.8f) ? TextureWrap::Clamp : TextureWrap::Repeat; };
  auto tint = [&] { return chance(0.5f) ? Color::White() : Color(uniform(0, 1), 0.7f, 0.3f, chance(0.6f) ? 1 : 0.5f); };
  // Whole pixels, half pixels or anywhere: edges land on every side of a pixel centre.
  auto at = [&](float lo, float hi) {
    float v = uniform(lo, hi);
    return chance(0.3f) ? std::round(v) : chance(0.3f) ? std::round(v) + 0.5f : v;
  };
  auto clip = [&] {
    if (chance(0.7f)) return raster.ResetClip();
    raster.SetClip({static_cast<int>(uniform(-5, w / 2.0f)), static_cast<int>(uniform(-5, h / 2.0f)),
                    static_cast<int>(uniform(10, w)), static_cast<int>(uniform(10, h))});
  };
  raster.Clear(Color(0.1f, 0.2f, 0.3f, 1));
  clip();
  raster.Clear(Color(uniform(0, 1), 0.4f, 0.6f, uniform(0, 1)));
  for (int step = 0; step < 8; ++step) {
    clip();
    const Texture& t = *pictures[random() % pictures.size()];
    float scale = chance(0.3f) ? 1 : uniform(0.4f, 3);  // one texel a pixel, shrunk or enlarged
    Vector2 size{t.width() * scale * (chance(0.5f) ? 1 : uniform(0.5f, 2)), t.height() * scale};
    if (chance(0.2f)) {
      raster.FillRect({at(-10, w), at(-10, h), uniform(4, w), uniform(4, h)}, tint());
    } else if (chance(0.15f)) {
      raster.ResetClip();
      raster.ClearMask(mask);
      const RasterVertex quad[4] = {Corner({5, 5}, {0, 1}), Corner({w - 5.0f, 5}, {1, 1}),
                                    Corner({w - 5.0f, h - 5.0f}, {1, 0}), Corner({5, h - 5.0f}, {0, 0})};
      static constexpr uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
      raster.StampMask(mask, quad, kQuad, {&t, TextureWrap::Clamp, TextureFilter::Nearest}, 0.5f);
      raster.SetMask(&mask, chance(0.5f) ? MaskTest::VisibleInside : MaskTest::VisibleOutside);
      DrawPicture(raster, t, {at(0, w), at(0, h)}, size, 0, chance(0.3f), {nullptr, wrap(), filter()}, tint());
      raster.SetMask(nullptr, MaskTest::None);
    } else {
      DrawPicture(raster, t, {at(-10, w + 10), at(-10, h + 10)}, size, chance(0.15f) ? uniform(0, 6.3f) : 0,
                  chance(0.3f), {nullptr, wrap(), filter()}, tint());
    }
  }
  for (int k = 0, n = 1 + static_cast<int>(random() % 3); k < n; ++k) {
    clip();
    const Texture& cover = *covers[random() % covers.size()];
    float scale = chance(0.4f) ? 1 : uniform(0.7f, 2.5f);
    Vector2 size{cover.width() * scale, cover.height() * scale * (chance(0.7f) ? 1 : uniform(0.6f, 1.6f))};
    DrawPicture(raster, cover, {at(-size.x / 3, w + size.x / 3), at(-size.y / 3, h + size.y / 3)}, size, 0,
                chance(0.3f), {nullptr, wrap(), filter()}, chance(0.6f) ? Color::White() : Color(0.5f, 1, 0.8f, 1));
  }
  raster.ResetClip();
  for (int k = 0; k < 2; ++k)
    DrawPicture(raster, *pictures[random() % pictures.size()], {at(0, w), at(0, h)}, {uniform(5, w), uniform(5, h)},
                0, false, {nullptr, TextureWrap::Clamp, filter()}, tint());
}

TEST(HiddenDraws, DrawsPartlyUnderOpaquePicturesMatchDrawingThemWhole) {
  std::mt19937 random(5);
  const Pictures pictures = {
      Picture(random, 40, 56, {0, 0, 40, 56}, true),   // opaque all over
      Picture(random, 33, 27, {0, 0, 33, 27}, false),  // see-through
      Picture(random, 30, 30, {6, 4, 20, 22}, false),  // margins all round
      Picture(random, 9, 13, {0, 0, 9, 13}, true),     // small: enlarged, it magnifies
  };
  const Pictures covers = {
      Picture(random, 31, 45, {0, 0, 31, 45}, true),   // opaque to its edges
      Picture(random, 26, 20, {1, 1, 24, 18}, true),   // a texel of margin all round
      Picture(random, 50, 12, {0, 3, 50, 9}, true),    // opaque rows under see-through ones
  };
  constexpr int kW = 90, kH = 128;
  for (uint32_t seed = 0; seed < 150; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Texture straight(kW, kH);
    MaskBuffer straightMask(kW, kH);
    Rasterizer direct(straight);
    PartlyCoveredFrame(direct, straightMask, seed, pictures, covers);
    for (int bands : {1, 4}) {
      FrameBuffer frame(kW, kH);
      DrawList list;
      MaskBuffer mask(kW, kH);
      frame.recording = &list;
      Rasterizer recorded(frame);
      PartlyCoveredFrame(recorded, mask, seed, pictures, covers);
      frame.recording = nullptr;
      list.Replay(frame.pixels, {0, 0, kW, kH}, bands);
      ASSERT_EQ(frame.pixels.pixels(), straight.pixels()) << bands << " bands";
    }
  }
}

TEST(HiddenDraws, ATextureKnowsItsVisibleBoxAndAnOpaqueRectangle) {
  struct Case {
    const char* what;
    std::vector<std::pair<PixelRect, Color32>> paint;
    PixelRect visible, opaque;
  };
  const Color32 solid{9, 8, 7, 255}, faint{9, 8, 7, 1};
  const std::vector<Case> cases = {
      {"empty", {}, {}, {}},
      {"opaque all over", {{{0, 0, 10, 8}, solid}}, {0, 0, 10, 8}, {0, 0, 10, 8}},
      {"a faint speck", {{{3, 2, 1, 1}, faint}}, {3, 2, 1, 1}, {}},
      {"opaque rows under a faint one", {{{0, 1, 10, 1}, faint}, {{0, 3, 10, 4}, solid}}, {0, 1, 10, 6}, {0, 3, 10, 4}},
      {"an opaque block with margins", {{{2, 2, 5, 5}, solid}}, {2, 2, 5, 5}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Texture t(10, 8);
    for (const auto& [r, color] : c.paint)
      for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) t.SetPixel(x, y, color);
    EXPECT_EQ(t.coverage().visible, c.visible);
    EXPECT_EQ(t.coverage().opaque, c.opaque);
  }
  // A marked write keeps it true: the box grows over it, the opaque part keeps its largest piece.
  Texture t(10, 8, solid);
  t.coverage();
  t.Row(5)[2] = {};
  t.MarkDirty({2, 5, 1, 1});
  EXPECT_EQ(t.coverage().visible, (PixelRect{0, 0, 10, 8}));
  EXPECT_EQ(t.coverage().opaque, (PixelRect{3, 0, 7, 8}));
}

TEST(HiddenDraws, OnlyAnUprightOpaquePictureInAnOpaqueColourCoversWhatIsUnderIt) {
  Texture opaque(20, 20, {1, 2, 3, 255}), faint(20, 20, {1, 2, 3, 254});
  static constexpr uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
  auto area = [&](const Texture& t, float turn, Color tint, TextureWrap wrap) {
    float c = std::cos(turn), s = std::sin(turn);
    auto at = [&](float x, float y) { return Vector2{50 + x * c - y * s, 50 + x * s + y * c}; };
    const RasterVertex quad[4] = {Corner(at(-30, -30), {0, 1}), Corner(at(30, -30), {1, 1}),
                                  Corner(at(30, 30), {1, 0}), Corner(at(-30, 30), {0, 0})};
    return Rasterizer::OpaqueArea(quad, kQuad, {&t, wrap, TextureFilter::Bilinear}, tint, {0, 0, 200, 200});
  };
  // A pixel in from each side, whatever the rounding of its edges.
  EXPECT_EQ(area(opaque, 0, Color::White(), TextureWrap::Clamp), (PixelRect{21, 21, 58, 58}));
  EXPECT_EQ(area(opaque, 0, Color(0.2f, 0.5f, 1, 1), TextureWrap::Repeat), (PixelRect{21, 21, 58, 58}));
  EXPECT_TRUE(area(opaque, 0, Color(1, 1, 1, 0.99f), TextureWrap::Clamp).Empty());
  EXPECT_TRUE(area(opaque, 0.3f, Color::White(), TextureWrap::Clamp).Empty());
  EXPECT_TRUE(area(faint, 0, Color::White(), TextureWrap::Clamp).Empty());
}

TEST(HiddenDraws, OnlyAnUprightBoxFilledInAnOpaqueColourCoversWhatIsUnderIt) {
  struct Case {
    const char* what;
    std::vector<Vector2> points;
    PixelRect opaque;
    float alpha;
    MaskTest test;
    PixelRect clip;
  };
  auto box = [](float x0, float y0, float x1, float y1) {
    return std::vector<Vector2>{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  };
  const float nan = std::nanf("");
  const MaskTest none = MaskTest::None;
  const PixelRect all{0, 0, 100, 100};
  const std::vector<Case> cases = {
      {"whole pixels", box(10, 20, 30, 50), {10, 20, 20, 30}, 1, none, all},
      {"the other winding", {{30, 20}, {10, 20}, {10, 50}, {30, 50}}, {10, 20, 20, 30}, 1, none, all},
      {"only pixels whose centres lie half a pixel in", box(10.7f, 20.2f, 30.2f, 49.7f), {11, 21, 19, 28}, 1, none, all},
      {"cut to its clip", box(-5, -5, 200, 60), {0, 10, 100, 30}, 1, none, {0, 10, 100, 30}},
      {"an hourglass", {{30, 20}, {10, 20}, {30, 50}, {10, 50}}, {}, 1, none, all},
      {"turned", {{20, 10}, {30, 20}, {20, 30}, {10, 20}}, {}, 1, none, all},
      {"a triangle", {{10, 10}, {30, 10}, {30, 30}}, {}, 1, none, all},
      {"a corner twice", {{10, 10}, {30, 10}, {30, 30}, {30, 10}}, {}, 1, none, all},
      {"no width", box(10, 10, 10, 30), {}, 1, none, all},
      {"not a number", box(10, 10, nan, 30), {}, 1, none, all},
      {"see-through", box(10, 20, 30, 50), {}, 0.99f, none, all},
      {"through a mask", box(10, 20, 30, 50), {}, 1, MaskTest::VisibleOutside, all},
  };
  MaskBuffer mask(100, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawList list;
    list.AddFill(c.clip, c.test == MaskTest::None ? nullptr : &mask, c.test, c.points, Color(0.2f, 0.4f, 0.6f, c.alpha));
    EXPECT_EQ(list.commands().back().opaque, c.opaque);
  }
}

}  // namespace
