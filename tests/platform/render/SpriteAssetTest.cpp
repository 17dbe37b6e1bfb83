/*
 * Checks how a picture in the content folder becomes a Sprite, whether it starts as a JSON shape
 * description, a PNG, or an SVG drawing with a PNG rendered beforehand. The fixture tests write a
 * file, load it through Resources by its path without extension, then compare pixels, sprite
 * settings or log lines. A loaded sprite is cached by path, so a test that wants a new picture
 * must use a new name, while a failed load is tried again. Resources reports failure as a null
 * sprite plus a log line; the drawing test uses its own ContentLibrary, which hands the error text
 * back with the result.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/content/Resources.hpp"
#include "platform/render/PngFile.hpp"
#include "platform/render/ProceduralSprite.hpp"
#include "platform/render/Sprite.hpp"
#include "tests/platform/render/RenderFixture.hpp"
#include "tests/support/TempDir.hpp"

// Takes the temporary content folder, the running engine and the captured log from RenderTest, so
// each test starts with an empty folder and no sprites of its own.
class SpriteAssetTest : public RenderTest {
 protected:
  // The texture of a description written as Sprites/<name>.json.
  std::shared_ptr<const Sprite> Described(const std::string& name, const std::string& json) {
    Write("Sprites/" + name + ".json", json);
    auto sprite = Resources::Load<Sprite>("Sprites/" + name);
    // EXPECT, because gtest's ASSERT cannot be used in a function that returns a value. The sprite
    // may therefore come back null, and callers assert it before reading it.
    EXPECT_TRUE(sprite) << log.Joined();
    return sprite;
  }
  // Needs a sprite that loaded. Row 0 is the top of the picture, unlike polygon corners in a
  // description, which count up from the bottom.
  static uint8_t Alpha(const Sprite& s, int x, int y) { return s.texture->GetPixel(x, y).a; }
};

// The circle has its centre at (32, 32) and a radius of 32. The middle of pixel (32, 1) is about
// 30.5 from the centre, so it is inside; that of (2, 2) is about 41.7 away, so it is outside, and
// (61, 61) mirrors it.
TEST_F(SpriteAssetTest, ACircleIsOpaqueInsideClearOutsideAndSoftAtItsEdge) {
  auto circle = Described("dot", R"({ "shape": "circle", "size": [64, 64], "fill": "#ff0000" })");
  ASSERT_TRUE(circle);
  EXPECT_EQ(circle->texture->GetPixel(32, 32), kOpaqueRed);
  EXPECT_EQ(Alpha(*circle, 32, 1), 255) << "the top of the circle";
  EXPECT_EQ(Alpha(*circle, 2, 2), 0) << "a corner outside it";
  EXPECT_EQ(Alpha(*circle, 61, 61), 0);
  // Counts partly covered pixels. The edge is about 200 pixels long, so 40 is a loose lower bound
  // that leaves room for changes in the smoothing but fails on a hard edge.
  int soft = 0;
  for (const Color32& p : circle->texture->pixels()) soft += p.a > 0 && p.a < 255;
  EXPECT_GT(soft, 40) << "anti-aliased edge";
  EXPECT_EQ(circle->rect, (PixelRect{0, 0, 64, 64}));
  EXPECT_EQ(circle->pivot, Vector2(0.5f, 0.5f));
  EXPECT_EQ(circle->pixelsPerUnit, 100);
  // Compares shared pointers, so an equal sprite built a second time would fail.
  EXPECT_EQ(Resources::Load<Sprite>("Sprites/dot"), circle) << "cached";
}

TEST_F(SpriteAssetTest, EachShapeCoversItsOwnArea) {
  struct Case {
    const char* json;
    std::pair<int, int> inside, outside;
  };
  // Each case names one pixel that must be fully opaque and one that must be fully clear. The
  // polygon's (3, 28) is 3.5 units above the bottom, and 3.5 + 3.5 is under 32, so it is inside.
  // The star's inner radius is 0.4 * 32 = 12.8; (32, 8) lies 23.5 above the centre, so it is
  // covered only if a point faces straight up. Cases without a fill also require the default one
  // to be opaque.
  const Case cases[] = {
      {R"({ "shape": "rect", "size": [40, 20], "fill": "#00000000", "outline": "#000000",
          "outlineWidth": 2 })",
       {39, 19},
       {20, 10}},  // see-through fill: only the outline has alpha
      {R"({ "shape": "roundRect", "size": [64, 32], "radius": 12 })", {32, 0}, {1, 1}},
      {R"({ "shape": "ellipse", "size": [100, 40] })", {50, 1}, {4, 4}},
      // Corners from the bottom-left: the lower-left half of the square.
      {R"({ "shape": "polygon", "size": [32, 32], "points": [[0, 0], [32, 0], [0, 32]] })",
       {3, 28},
       {28, 3}},
      {R"({ "shape": "star", "size": [64, 64], "points": 5, "innerRatio": 0.4 })",
       {32, 8},
       {12, 12}},
  };
  // Numbers the files, since reusing a name would return the cached sprite of the case before.
  int n = 0;
  for (const Case& c : cases) {
    auto sprite = Described("shape" + std::to_string(n++), c.json);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(Alpha(*sprite, c.inside.first, c.inside.second), 255) << c.json;
    EXPECT_EQ(Alpha(*sprite, c.outside.first, c.outside.second), 0) << c.json;
  }
}

// The outline is 6 pixels wide and drawn inward, so it covers columns 0 to 5: (2, 40) is outline
// and (8, 8) is already fill.
TEST_F(SpriteAssetTest, OutlineTextAndOptionsAreDrawnAndKept) {
  auto badge = Described("badge", R"({ "shape": "rect", "size": [80, 80], "fill": [0, 0, 1],
    "outline": "#00ff00", "outlineWidth": 6, "text": "✓", "textColor": "#ff0000", "textSize": 60,
    "pivot": [0.5, 0], "pixelsPerUnit": 50, "filter": "nearest", "wrap": "repeat" })");
  ASSERT_TRUE(badge);
  const Texture& t = *badge->texture;
  EXPECT_EQ(t.GetPixel(2, 40), kOpaqueGreen) << "outline inside the edge";
  EXPECT_EQ(t.GetPixel(8, 8), kOpaqueBlue) << "fill inside the outline";
  int glyph = 0;
  // The scanned square stays clear of the outline, and exact equality counts only pixels the glyph
  // covers completely, not its blended edges.
  for (int y = 10; y < 70; ++y)
    for (int x = 10; x < 70; ++x) glyph += t.GetPixel(x, y) == kOpaqueRed;
  EXPECT_GT(glyph, 60) << "the tick is drawn in the middle";
  EXPECT_EQ(badge->pivot, Vector2(0.5f, 0));
  EXPECT_EQ(badge->pixelsPerUnit, 50);
  // 80 pixels at 50 pixels per unit make 1.6 units.
  EXPECT_EQ(badge->worldSize(), Vector2(1.6f, 1.6f));
  EXPECT_EQ(t.filterMode, TextureFilter::Nearest);
  EXPECT_EQ(t.wrapMode, TextureWrap::Repeat);
}

TEST_F(SpriteAssetTest, APngSpriteIsTheWholePicture) {
  Texture picture(4, 2, {10, 20, 30, 255});
  // One clear pixel in a corner makes the picture asymmetric, so a flipped or mirrored load, or
  // one that drops alpha, fails the pixel comparison below.
  picture.SetPixel(3, 1, {0, 0, 0, 0});
  std::filesystem::create_directories(content.path() / "Sprites");
  std::string error;
  ASSERT_TRUE(PngFile::Save(picture, content.path() / "Sprites" / "pic.png", error)) << error;
  // A PNG comes before a description of the same name.
  Write("Sprites/pic.json", R"({ "shape": "circle", "size": [8, 8] })");
  auto sprite = Resources::Load<Sprite>("Sprites/pic");
  ASSERT_TRUE(sprite) << log.Joined();
  EXPECT_EQ(sprite->rect, (PixelRect{0, 0, 4, 2}));
  EXPECT_EQ(sprite->texture->pixels(), picture.pixels());

  // A material's texture field names a sprite and gets its texture.
  auto texture = Resources::Load<Texture>("Sprites/pic");
  // Both loads must share one texture object, not hold two equal copies.
  EXPECT_EQ(texture.get(), sprite->texture.get());
}

TEST_F(SpriteAssetTest, EachMistakeIsOneErrorLineAndNoSprite) {
  struct Case {
    const char* json;
    const char* error;
  };
  // The part after the file name is the path to the faulty value, with array positions counted
  // from 0: /points/2/1 is the y of the third corner. The texts are matched as substrings, so an
  // entry may stop early, as the invalid JSON one does before the parser's own detail.
  const Case cases[] = {
      {"[1]", "Sprites/bad.json: expected a JSON object at the root, got an array of 1"},
      {"{ \"shape\": ", "Sprites/bad.json: not valid JSON: "},
      {R"({ "size": [10, 10] })", "Sprites/bad.json: /shape: expected a value, got nothing"},
      {R"({ "shape": "hexagon", "size": [10, 10] })",
       "Sprites/bad.json: /shape: expected one of rect | roundRect | circle | ellipse | polygon | "
       "star, got \"hexagon\""},
      {R"({ "shape": "circle", "size": [10, 0.5] })",
       "Sprites/bad.json: /size: expected [width, height] in whole pixels from 1 to 4096, got an "
       "array of 2"},
      {R"({ "shape": "circle", "size": [10, 10], "radius": 3 })",
       "Sprites/bad.json: /radius: expected a member of a circle sprite (shape, size, fill, "
       "outline, outlineWidth, text, textColor, textSize, font, pivot, pixelsPerUnit, filter, "
       "wrap), got 'radius'"},
      {R"({ "shape": "roundRect", "size": [10, 10] })",
       "Sprites/bad.json: /radius: expected a value, got nothing"},
      {R"({ "shape": "rect", "size": [10, 10], "fill": "red" })",
       "Sprites/bad.json: /fill: expected a colour ([r, g, b, a] from 0 to 1, or \"#rrggbb\" / "
       "\"#rrggbbaa\"), got \"red\""},
      {R"({ "shape": "rect", "size": [10, 10], "outline": [1, 0, 2] })",
       "Sprites/bad.json: /outline/2: expected a number from 0 to 1, got 2"},
      {R"({ "shape": "polygon", "size": [10, 10], "points": [[0, 0], [1, 1]] })",
       "Sprites/bad.json: /points: expected an array of at least 3 [x, y] corners, got an array "
       "of 2"},
      {R"({ "shape": "polygon", "size": [10, 10], "points": [[0, 0], [1, 1], [2, "x"]] })",
       "Sprites/bad.json: /points/2/1: expected a number from -4096 to 8192, got \"x\""},
      {R"({ "shape": "star", "size": [10, 10], "points": 2 })",
       "Sprites/bad.json: /points: expected a whole number of points from 3 to 100, got 2"},
      {R"({ "shape": "rect", "size": [10, 10], "text": "?", "font": "Fonts/Missing" })",
       "Sprites/bad.json: /font: expected a path to a font, got \"Fonts/Missing\": no file "
       "Fonts/Missing.ttf"},
      {R"({ "shape": "rect", "size": [10, 10], "pixelsPerUnit": 0 })",
       "Sprites/bad.json: /pixelsPerUnit: expected a number from 0.001 to 1e+06, got 0"},
  };
  for (const Case& c : cases) {
    // The same file is overwritten for every case, which works only because a failed load is not
    // remembered.
    Write("Sprites/bad.json", c.json);
    // Drops the lines of the previous case, so the count below belongs to this load alone.
    log.Clear();
    EXPECT_FALSE(Resources::Load<Sprite>("Sprites/bad")) << c.json;
    auto lines = log.Lines();
    // Has to be an ASSERT: the checks after it read lines[0].
    ASSERT_EQ(lines.size(), 1u) << log.Joined();
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_NE(lines[0].text.find(std::string("Cannot load 'Sprites/bad' as a sprite: ") + c.error),
              std::string::npos)
        << lines[0].text;
  }
}

TEST_F(SpriteAssetTest, APictureLargerThanTheBudgetIsRefusedFromItsHeader) {
  std::filesystem::create_directories(content.path() / "Sprites");
  std::string error;
  // The longest side allowed, with few pixels in total, shows that the side limit is inclusive.
  ASSERT_TRUE(PngFile::Save(Texture(8192, 1), content.path() / "Sprites" / "wide.png", error)) << error;
  EXPECT_TRUE(Resources::Load<Sprite>("Sprites/wide")) << log.Joined();

  // A small file whose header declares a huge picture: refused before any pixel is decoded.
  ASSERT_TRUE(PngFile::Save(Texture(4, 2), content.path() / "Sprites" / "small.png", error)) << error;
  std::ifstream in(content.path() / "Sprites" / "small.png", std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  // Patches the size in a PNG's header: after the 8-byte signature and the chunk's 4-byte length
  // and 4-byte type, width is at bytes 16 to 19 and height at 20 to 23, highest byte first. 30000
  // is written as 0, 0, 0x75, 0x30. All eight bytes are replaced on each call, so nothing carries
  // over from the call before.
  auto declare = [&](const std::string& name, uint32_t width, uint32_t height) {
    for (int i = 0; i < 4; ++i) {
      bytes[16 + i] = static_cast<char>(width >> (24 - 8 * i));
      bytes[20 + i] = static_cast<char>(height >> (24 - 8 * i));
    }
    Write("Sprites/" + name + ".png", bytes);
  };
  // The first breaks both limits. The second is one pixel too tall with only 8193 pixels in all,
  // and the third has 33554432 pixels, twice the budget.
  declare("huge", 30000, 30000);
  declare("tall", 1, 8193);
  declare("many", 8192, 4096);  // each side fits, the pixel budget does not
  log.Clear();
  for (const char* name : {"huge", "tall", "many"}) EXPECT_FALSE(Resources::Load<Sprite>(std::string("Sprites/") + name));
  ASSERT_EQ(log.Count("is larger than allowed (8192 on a side, 16777216 pixels)", LogLevel::Error), 3) << log.Joined();
  EXPECT_TRUE(log.Has("Cannot load 'Sprites/huge' as a sprite: Sprites/huge.png: a picture of 30000 x 30000 pixels"))
      << log.Joined();

  // Within the budget, but its few bytes of image data could never fill it.
  declare("hollow", 4096, 4096);
  EXPECT_FALSE(Resources::Load<Sprite>("Sprites/hollow"));
  EXPECT_EQ(log.Count("Sprites/hollow.png: not a readable image: ", LogLevel::Error), 1) << log.Joined();
  EXPECT_EQ(log.Count("bytes of image data cannot hold 4096 x 4096 pixels", LogLevel::Error), 1) << log.Joined();
}

TEST_F(SpriteAssetTest, AMissingOrUnreadablePictureIsOneErrorLine) {
  EXPECT_FALSE(Resources::Load<Sprite>("Sprites/none"));
  EXPECT_TRUE(
      log.Has("Cannot load 'Sprites/none' as a sprite: no file Sprites/none.png, Sprites/none.svg or "
              "Sprites/none.json"))
      << log.Joined();
  Write("Sprites/broken.png", "not a picture");
  EXPECT_FALSE(Resources::Load<Sprite>("Sprites/broken"));
  EXPECT_TRUE(
      log.Has("Cannot load 'Sprites/broken' as a sprite: Sprites/broken.png: not a "
              "readable image"))
      << log.Joined();
  // A chunk cut short: stb gives no reason of its own, and none from the picture before.
  Write("Sprites/cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x04\0\0\0\x03\x08\0\0\0\0o`\x0e"
                                       "\xe5\xff\xff\0\x11IDATx\x9c" "c`\0\x81\0\x0a\0\0\0\x0dIR\0\0\0\x04\0\0\0\x03\0IE\x82",
                                       67));
  EXPECT_FALSE(Resources::Load<Sprite>("Sprites/cut"));
  EXPECT_TRUE(log.Has("Cannot load 'Sprites/cut' as a sprite: Sprites/cut.png: not a readable image: damaged PNG data"))
      << log.Joined();
  EXPECT_FALSE(Resources::Load<Sprite>("../outside"));
  // The log is not cleared during this test, so the four failed loads, including the path that
  // leaves the content folder, must add exactly one error each.
  EXPECT_EQ(log.Count("Cannot load", LogLevel::Error), 4) << log.Joined();
}

// A drawing is drawn from the PNG the build rendered, as large as the drawing says whatever density
// it was rendered at; a drawing that was not rendered or declares no size is one clear error.
TEST(DrawingAsset, TakesItsRenderedPictureAtTheSizeItDeclares) {
  TempDir dir;
  auto write = [&](const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  };
  std::filesystem::path content = dir.path() / "content", art = dir.path() / "art";
  // One size is a bare number and the other ends in px; both must be read as pixels.
  write(content / "Sprites/cat.svg", R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" width="260" height="130px"></svg>)");
  write(content / "Sprites/unrendered.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"/>)");
  write(content / "Sprites/sizeless.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"/>)");
  Texture rendered(390, 195, {10, 20, 30, 255});
  std::string error;
  std::filesystem::create_directories(art / "Sprites");
  ASSERT_TRUE(PngFile::Save(rendered, art / "Sprites/cat.png", error)) << error;

  // The second folder holds the rendered pictures, under the same relative paths as the drawings.
  ContentLibrary library(content, art);
  AssetLoad<Sprite> cat = library.TryLoad<Sprite>("Sprites/cat");
  ASSERT_TRUE(cat.asset) << cat.error;
  // The picture is 390 pixels wide for a declared 260, a density of 1.5, so 100 pixels per unit
  // becomes 150. The world size is then 390 / 150 = 2.6 by 195 / 150 = 1.3, the declared size over
  // 100.
  EXPECT_FLOAT_EQ(cat.asset->pixelsPerUnit, 150);
  EXPECT_FLOAT_EQ(cat.asset->worldSize().x, 2.6f);
  EXPECT_FLOAT_EQ(cat.asset->worldSize().y, 1.3f);
  EXPECT_EQ(cat.asset->texture->GetPixel(5, 5), (Color32{10, 20, 30, 255}));

  AssetLoad<Sprite> unrendered = library.TryLoad<Sprite>("Sprites/unrendered");
  EXPECT_FALSE(unrendered.asset);
  EXPECT_TRUE(unrendered.error.starts_with("Sprites/unrendered.svg: not rendered (no ")) << unrendered.error;
  // This drawing has no rendered picture either, so the expected text also requires the missing
  // size to be reported first. Its viewBox does not stand in for a width.
  AssetLoad<Sprite> sizeless = library.TryLoad<Sprite>("Sprites/sizeless");
  EXPECT_EQ(sizeless.error, "Sprites/sizeless.svg: the drawing needs a width in pixels on its <svg> element");
}
