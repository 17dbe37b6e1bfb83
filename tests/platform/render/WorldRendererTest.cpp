/*
 * Draws small scenes into an off-screen frame and compares single pixels with colours worked out
 * by hand. The numbers rest on one mapping: the view is 100 by 200 pixels at 100 pixels per world
 * unit, the world origin falls on pixel (50, 100), and pixel y grows downwards while world y grows
 * upwards. A test usually creates objects, calls Frame() and reads pixels, then changes a field
 * and draws again to show that the next frame follows. The counts from lastFrame() belong to the
 * latest Frame() call, so they are read before another one is drawn.
 */
#include <gtest/gtest.h>

#include "platform/content/Instantiate.hpp"
#include "platform/content/Resources.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/SpriteMask.hpp"
#include "platform/render/WorldRenderer.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"
#include "platform/skeleton/SkeletonData.hpp"
#include "tests/platform/render/RenderFixture.hpp"

namespace {

// Red, green / blue, white from the top row; nearest filtering.
std::shared_ptr<Texture> Quadrants() {
  auto t = std::make_shared<Texture>(2, 2);
  t->SetPixel(0, 0, kOpaqueRed);
  t->SetPixel(1, 0, kOpaqueGreen);
  t->SetPixel(0, 1, kOpaqueBlue);
  t->SetPixel(1, 1, {255, 255, 255, 255});
  t->filterMode = TextureFilter::Nearest;
  t->Apply();
  return t;
}

}  // namespace

class WorldRendererTest : public RenderTest {
 protected:
  // Gives access to the engine's own renderer, the one whose passes and per-frame counts the tests
  // work with.
  WorldRenderer& renderer() { return engine.services().Get<WorldRenderer>(); }
};

TEST_F(WorldRendererTest, ClearsToTheCameraBackgroundAndPlacesSpritesByPivotAndPixelsPerUnit) {
  // The alpha of one half is deliberate: the first pixel check below still expects full blue, so
  // the clear must ignore the background's alpha.
  camera->backgroundColor = Color(0, 0, 1, 0.5f);
  auto sprite = Solid(20, 20, kOpaqueRed);
  sprite->pivot = {0, 0};
  SpriteRenderer* r = AddSprite("Square", sprite, {0, 0, 0});
  FrameBuffer frame = Frame();
  EXPECT_EQ(frame.width(), kWidth);
  EXPECT_EQ(frame.height(), kHeight);
  EXPECT_EQ(frame.pixels.GetPixel(5, 5), kOpaqueBlue) << "the background is opaque";
  // Pivot at the bottom-left: the square spans world (0, 0) to (0.2, 0.2).
  EXPECT_EQ(frame.pixels.GetPixel(50, 99), kOpaqueRed);
  // The 20 pixel square fills columns 50 to 69 and rows 80 to 99. This is its far corner, and the
  // next two checks fall on the first column and the first row outside it, so an error of one
  // pixel shows.
  EXPECT_EQ(frame.pixels.GetPixel(69, 80), kOpaqueRed);
  EXPECT_EQ(frame.pixels.GetPixel(70, 90), kOpaqueBlue);
  EXPECT_EQ(frame.pixels.GetPixel(55, 100), kOpaqueBlue);

  // With the pivot on the left edge, mirroring moves the square to the other side of x = 50. It
  // then covers columns 30 to 49, so column 35 turns red and column 55 goes back to the
  // background.
  r->flipX = true;  // mirrored about the pivot
  frame = Frame();
  EXPECT_EQ(frame.pixels.GetPixel(35, 90), kOpaqueRed);
  EXPECT_EQ(frame.pixels.GetPixel(55, 90), kOpaqueBlue);

  r->color = Color(1, 1, 1, 0.5f);  // the tint's alpha is the opacity
  frame = Frame();
  // Red at half opacity over opaque blue gives 255 * 0.5 = 127.5 in both channels, which comes out
  // as 128 red and 127 blue. The frame's own alpha stays at 255.
  EXPECT_EQ(frame.pixels.GetPixel(35, 90), (Color32{128, 0, 127, 255}));
}

TEST_F(WorldRendererTest, WithoutACameraTheWorldIsBlackButOverlaysStillDraw) {
  Destroy(&camera->gameObject());
  // A frame passes after the Destroy, so the sprite is added to a world that has already run
  // without its camera.
  engine.Step();
  // At 100 by 200 pixels the sprite would cover the whole view, so a black centre can only mean
  // that the world was not drawn.
  AddSprite("Sprite", Solid(100, 200, kOpaqueRed), {0, 0, 0});
  renderer().AddPass("Corner", 0, [](FrameBuffer& f) {
    Rasterizer(f).FillRect({0, 0, 1, 1}, kOpaqueGreen.ToColor());
  });
  FrameBuffer frame = Frame();
  EXPECT_EQ(frame.pixels.GetPixel(50, 100), kOpaqueBlack);
  EXPECT_EQ(frame.pixels.GetPixel(0, 0), kOpaqueGreen);
}

// Both squares cover the centre pixel, so its colour tells which was drawn last. In each row the
// deciding key favours one square while the keys below it favour the other or tie. In the first
// row red wins by layer 1 against 0, although it has the lower order, lies farther away and was
// created first.
TEST_F(WorldRendererTest, SortsByLayerThenOrderThenDepthThenCreation) {
  struct Setup {
    int layer, order;
    float z;
  };
  struct Case {
    const char* what;
    Setup first, second;  // created in this order
    Color32 onTop;        // first is red, second green
  };
  const Case cases[] = {
      {"layer beats order, depth and creation", {1, 0, 5}, {0, 9, -5}, kOpaqueRed},
      {"order beats depth and creation", {0, 1, 5}, {0, 0, -5}, kOpaqueRed},
      {"nearer draws later", {0, 0, -5}, {0, 0, 5}, kOpaqueRed},
      {"later created draws later", {0, 0, 0}, {0, 0, 0}, kOpaqueGreen},
  };
  for (const Case& c : cases) {
    SpriteRenderer* a = AddSprite("A", Solid(40, 40, kOpaqueRed), {0, 0, c.first.z});
    SpriteRenderer* b = AddSprite("B", Solid(40, 40, kOpaqueGreen), {0, 0, c.second.z});
    a->sortingLayer = c.first.layer;
    a->sortingOrder = c.first.order;
    b->sortingLayer = c.second.layer;
    b->sortingOrder = c.second.order;
    EXPECT_EQ(Frame().pixels.GetPixel(50, 100), c.onTop) << c.what;
    // Both squares go before the next row, and the step lets a frame pass without them. Otherwise
    // a square from an earlier row could cover the centre pixel.
    Destroy(&a->gameObject());
    Destroy(&b->gameObject());
    engine.Step();
  }
}

TEST_F(WorldRendererTest, MaskedSpritesShowOnlyInsideOrOnlyOutsideTheMaskArea) {
  // The mask is the left half of the screen's middle band: world x -0.5..0, y -0.25..0.25.
  auto* mask = GameObject::Create("Mask")->AddComponent<SpriteMask>();
  mask->sprite = Solid(50, 50, {255, 255, 255, 255});
  // Moving the 50 pixel mask a quarter unit left puts it over columns 0 to 49 and rows 75 to 124.
  mask->transform().SetPosition({-0.25f, 0, 0});
  SpriteRenderer* sprite = AddSprite("Picture", Solid(100, 200, kOpaqueRed), {0, 0, 0});

  struct Case {
    SpriteMaskInteraction interaction;
    Color32 insideMask, outsideMask;
  };
  const Case cases[] = {
      {SpriteMaskInteraction::VisibleInsideMask, kOpaqueRed, kOpaqueBlack},
      {SpriteMaskInteraction::VisibleOutsideMask, kOpaqueBlack, kOpaqueRed},
      {SpriteMaskInteraction::None, kOpaqueRed, kOpaqueRed},
  };
  for (const Case& c : cases) {
    sprite->maskInteraction = c.interaction;
    FrameBuffer frame = Frame();
    // Pixel (25, 100) lies within the mask. The three points below lie to its right, above it and
    // below it, so a mask that is too wide or too tall is noticed as well.
    EXPECT_EQ(frame.pixels.GetPixel(25, 100), c.insideMask);
    for (auto [x, y] : {std::pair{75, 100}, {25, 50}, {25, 150}})
      EXPECT_EQ(frame.pixels.GetPixel(x, y), c.outsideMask) << x << "," << y;
    EXPECT_EQ(renderer().lastFrame().masks, c.interaction == SpriteMaskInteraction::None ? 0 : 1)
        << "masks are stamped only when a sprite needs them";
  }

  // A disabled mask adds nothing, so a sprite visible inside masks shows nowhere.
  sprite->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  // The mask is switched off, not destroyed, so the object is still there. "Inside" then means
  // inside an empty area, and the sprite does not fall back to being drawn unmasked.
  mask->SetEnabled(false);
  EXPECT_EQ(Frame().pixels.GetPixel(25, 100), kOpaqueBlack);
}

TEST_F(WorldRendererTest, ScratchingTheMaskTextureShowsInTheNextFrame) {
  auto maskSprite = Solid(50, 50, {255, 255, 255, 255});
  auto* mask = GameObject::Create("Mask")->AddComponent<SpriteMask>();
  mask->sprite = maskSprite;
  // The cutoff lies between the two alphas used here: texels at 255 count as part of the mask and
  // texels at 0 do not.
  mask->alphaCutoff = 0.5f;
  AddSprite("Picture", Solid(100, 200, kOpaqueRed), {0, 0, 0})->maskInteraction =
      SpriteMaskInteraction::VisibleInsideMask;
  EXPECT_EQ(Frame().pixels.GetPixel(50, 100), kOpaqueRed);

  // The mask's centre texel (25, 25) shows at screen pixel (50, 100).
  for (int y = 20; y < 30; ++y)
    for (int x = 20; x < 30; ++x) maskSprite->texture->SetPixel(x, y, {255, 255, 255, 0});
  maskSprite->texture->Apply();
  EXPECT_EQ(Frame().pixels.GetPixel(50, 100), kOpaqueBlack);
  // Column 40 is texel 15, left of the hole, so the picture must still show there. This tells a
  // local change from a mask that was lost altogether.
  EXPECT_EQ(Frame().pixels.GetPixel(40, 100), kOpaqueRed);
}

TEST_F(WorldRendererTest, LinesRunFromTheStartColourToTheEndColourAtTheirWidth) {
  auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
  line->positions = {{-0.4f, 0, 0}, {0, 0, 0}, {0.4f, 0, 0}};
  // A width of 0.2 units is 20 pixels, and the points at -0.4 and 0.4 put the ends at columns 10
  // and 90.
  line->startWidth = line->endWidth = 0.2f;
  line->startColor = Color(1, 0, 0);
  line->endColor = Color(0, 0, 1);
  FrameBuffer frame = Frame();
  // The samples sit just inside the two ends, about 2 percent of the way in. The colours there are
  // close to pure but not exact, which is why the checks use limits instead of equality.
  Color32 start = frame.pixels.GetPixel(11, 100), end = frame.pixels.GetPixel(88, 100);
  EXPECT_GT(start.r, 240);
  EXPECT_LT(start.b, 15);
  EXPECT_GT(end.b, 240);
  EXPECT_LT(end.r, 15);
  Color32 middle = frame.pixels.GetPixel(50, 100);
  // The middle point of the line is also half its length, so red and blue are both near 128. The
  // tolerance leaves room for the pixel's centre lying slightly past the point.
  EXPECT_NEAR(middle.r, 128, 4);
  EXPECT_NEAR(middle.b, 128, 4);
  // Half a width (10 pixels) either side of y = 100.
  EXPECT_NE(frame.pixels.GetPixel(50, 90), kOpaqueBlack);
  EXPECT_NE(frame.pixels.GetPixel(50, 109), kOpaqueBlack);
  // Rows 88 and 111 are a pixel clear of the edges at 90 and 110, so the test does not depend on
  // how an edge pixel is rounded.
  EXPECT_EQ(frame.pixels.GetPixel(50, 88), kOpaqueBlack);
  EXPECT_EQ(frame.pixels.GetPixel(50, 111), kOpaqueBlack);
  EXPECT_EQ(frame.pixels.GetPixel(5, 100), kOpaqueBlack) << "nothing past the first point";

  // In local space the points move with the object.
  line->useWorldSpace = false;
  line->transform().SetPosition({0, 0.5f, 0});
  frame = Frame();
  EXPECT_EQ(frame.pixels.GetPixel(50, 100), kOpaqueBlack);
  EXPECT_NE(frame.pixels.GetPixel(50, 50), kOpaqueBlack);
}

TEST_F(WorldRendererTest, ALineMaterialTilesItsTextureByScaleAndOffset) {
  // A stripe, red then blue, repeated along the line.
  auto stripe = std::make_shared<Texture>(2, 1);
  stripe->SetPixel(0, 0, kOpaqueRed);
  stripe->SetPixel(1, 0, kOpaqueBlue);
  stripe->filterMode = TextureFilter::Nearest;
  // The scale of 2 takes the texture coordinate from 0 to 2 along the line. Repeat is what brings
  // the second half back to red and blue.
  stripe->wrapMode = TextureWrap::Repeat;
  auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
  line->positions = {{-0.4f, 0, 0}, {0.4f, 0, 0}};  // pixels 10..90
  line->startWidth = line->endWidth = 0.1f;
  line->material.mainTexture = stripe;
  line->material.textureScale = {2, 1};
  FrameBuffer frame = Frame();
  // Four stretches of 20 pixels: red, blue, red, blue.
  EXPECT_EQ(frame.pixels.GetPixel(15, 100), kOpaqueRed);
  EXPECT_EQ(frame.pixels.GetPixel(35, 100), kOpaqueBlue);
  EXPECT_EQ(frame.pixels.GetPixel(55, 100), kOpaqueRed);
  EXPECT_EQ(frame.pixels.GetPixel(75, 100), kOpaqueBlue);

  // The offset is added in texture units, so 0.5 is one texel of this two-texel stripe. At column
  // 15 the coordinate goes from about 0.14, red, to 0.64, blue.
  line->material.textureOffset = {0.5f, 0};  // a quarter of the line's pattern
  frame = Frame();
  EXPECT_EQ(frame.pixels.GetPixel(15, 100), kOpaqueBlue);
  EXPECT_EQ(frame.pixels.GetPixel(35, 100), kOpaqueRed);

  // The tint has no red, and column 35 samples pure red, so the product is black in every channel.
  line->material.color = Color(0, 1, 1, 1);  // multiplies the texture
  EXPECT_EQ(Frame().pixels.GetPixel(35, 100), kOpaqueBlack);
}

TEST_F(WorldRendererTest, AMeshShowsItsMaterialTextureAndItsScratchesInTheNextFrame) {
  auto* cover = GameObject::Create("Cover");
  cover->AddComponent<MeshFilter>()->mesh = std::make_shared<const Mesh>(Mesh::Quad(1, 1));
  auto texture = Quadrants();
  cover->AddComponent<MeshRenderer>()->material.mainTexture = texture;
  FrameBuffer frame = Frame();
  // The quad spans pixels 0..100 by 50..150; uv (0, 0) at its bottom-left.
  EXPECT_EQ(frame.pixels.GetPixel(25, 75), kOpaqueRed);
  EXPECT_EQ(frame.pixels.GetPixel(75, 75), kOpaqueGreen);
  EXPECT_EQ(frame.pixels.GetPixel(25, 125), kOpaqueBlue);
  EXPECT_EQ(frame.pixels.GetPixel(75, 125), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(frame.pixels.GetPixel(50, 40), kOpaqueBlack);
  // The counts tell how much texture data the frame had to take in. A texture not drawn before
  // counts as changed all over, here 2 * 2 = 4 pixels.
  EXPECT_EQ(renderer().lastFrame().texturesChanged, 1) << "first drawn: taken in whole";
  EXPECT_EQ(renderer().lastFrame().changedPixels, 4u);

  EXPECT_EQ(Frame().pixels.GetPixel(25, 75), kOpaqueRed);
  EXPECT_EQ(renderer().lastFrame().texturesChanged, 0) << "unchanged since the last frame";

  // Only one texel is written, and the count below must be 1 and not 4. The texel becomes
  // transparent, so the black background shows through that quarter of the quad.
  texture->SetPixel(0, 0, {0, 0, 0, 0});
  texture->Apply();
  frame = Frame();
  EXPECT_EQ(frame.pixels.GetPixel(25, 75), kOpaqueBlack) << "scratched away";
  EXPECT_EQ(frame.pixels.GetPixel(75, 75), kOpaqueGreen);
  EXPECT_EQ(renderer().lastFrame().texturesChanged, 1);
  EXPECT_EQ(renderer().lastFrame().changedPixels, 1u) << "only the written rectangle";
}

TEST_F(WorldRendererTest, SkeletonAttachmentsDrawAmongTheSprites) {
  Write("Sprites/dot.json", R"({ "shape": "rect", "size": [20, 20], "fill": "#00ff00" })");
  Write("Animations/Dot.json", R"({ "bones": [ { "name": "root" },
    { "name": "arm", "parent": "root", "x": 0.3, "attachment": { "sprite": "Sprites/dot" } } ] })");
  auto* skeleton = GameObject::Create("Dot")->AddComponent<SkeletonAnimation>();
  skeleton->skeletonDataAsset = Resources::Load<SkeletonData>("Animations/Dot");
  ASSERT_TRUE(skeleton->skeletonDataAsset) << log.Joined();
  // The sprite below is created after the skeleton and covers the whole view. On a tie the later
  // object would hide the dot, so the skeleton needs the higher order.
  skeleton->sortingOrder = 1;
  AddSprite("Behind", Solid(100, 200, kOpaqueRed), {0, 0, 0});
  engine.Step();  // builds the skeleton
  FrameBuffer frame = Frame();
  // The bone at x = 0.3 lies at column 50 + 30 = 80, and the 20 pixel dot covers columns 70 to 89.
  // The centre therefore still shows the sprite.
  EXPECT_EQ(frame.pixels.GetPixel(80, 100), kOpaqueGreen) << "at the bone, 0.3 units right";
  EXPECT_EQ(frame.pixels.GetPixel(50, 100), kOpaqueRed);
}

TEST_F(WorldRendererTest, APartOfTheWorldThatCannotLoadIsReportedOnce) {
  Write("Animations/Ghost.json", R"({ "bones": [ { "name": "root",
    "attachment": { "sprite": "Sprites/missing" } } ] })");
  auto* skeleton = GameObject::Create("Ghost")->AddComponent<SkeletonAnimation>();
  skeleton->skeletonDataAsset = Resources::Load<SkeletonData>("Animations/Ghost");
  engine.Step();
  // The missing sprite is still wanted in the second frame, so two frames are needed to show that
  // the error is not repeated.
  Frame();
  Frame();
  EXPECT_EQ(log.Count("Cannot load 'Sprites/missing' as a sprite", LogLevel::Error), 1)
      << log.Joined();
}

TEST_F(WorldRendererTest, OverlayPassesRunAfterTheWorldInTheirOrder) {
  AddSprite("Sprite", Solid(100, 200, kOpaqueRed), {0, 0, 0});
  std::string ran;
  // Builds a pass that adds its name to `ran` and paints the corner pixel. The name and colour are
  // captured by value because they are parameters gone once paint returns; `ran` is shared by
  // reference so that every pass writes to the same record.
  auto paint = [&ran](std::string name, Color32 c) {
    return [&ran, name, c](FrameBuffer& f) {
      ran += name;
      Rasterizer(f).FillRect({0, 0, 1, 1}, c.ToColor());
    };
  };
  // The passes are added out of order on purpose. "a" has the lowest number and runs first, while
  // "b" and "c" tie at 20 and keep the order they were added in. All paint the same pixel, so the
  // last to run decides its colour.
  renderer().AddPass("b", 20, paint("b", kOpaqueGreen));
  renderer().AddPass("a", 10, paint("a", kOpaqueBlue));
  renderer().AddPass("c", 20, paint("c", {1, 2, 3, 255}));
  EXPECT_EQ(Frame().pixels.GetPixel(0, 0), (Color32{1, 2, 3, 255}));
  EXPECT_EQ(ran, "abc") << "lowest order first, then in the order added";

  ran.clear();
  // A pass is known by its name, so adding "a" again leaves one pass with the new order 30. It
  // records a capital "A" to show that the new function ran, after "b" and not before it.
  renderer().AddPass("a", 30, paint("A", kOpaqueBlue));  // replaces "a"
  renderer().RemovePass("c");
  EXPECT_EQ(Frame().pixels.GetPixel(0, 0), kOpaqueBlue);
  EXPECT_EQ(ran, "bA");
}

TEST_F(WorldRendererTest, RenderersAreAuthoredInTemplates) {
  Write("Sprites/dot.json", R"({ "shape": "circle", "size": [20, 20] })");
  Write("Sprites/dash.json", R"({ "shape": "rect", "size": [4, 1], "wrap": "repeat" })");
  Write("Meshes/quad.json", R"({ "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]],
    "uv": [[0, 0], [1, 0], [0, 1]], "triangles": [0, 1, 2] })");
  Write("Stage.json", R"({ "name": "Stage", "components": [
      { "type": "SpriteRenderer", "sprite": "Sprites/dot", "maskInteraction": "VisibleOutsideMask",
        "sortingLayer": 2 },
      { "type": "SpriteMask", "sprite": "Sprites/dot", "alphaCutoff": 0.5 },
      { "type": "LineRenderer", "positions": [[0, 0], [1, 0]], "sortingOrder": 3,
        "material": { "mainTexture": "Sprites/dash", "textureScale": [4, 1], "color": "#ff0000" } },
      { "type": "MeshFilter", "mesh": "Meshes/quad" },
      { "type": "MeshRenderer", "material": { "mainTexture": "Sprites/dot" }, "sortingOrder": -1 }
    ] })");
  // All five components come from the one template, so this single call covers how numbers, enum
  // names, colours and resource paths are read into fields.
  GameObject* stage = Instantiate(Resources::Load<Template>("Stage"));
  ASSERT_TRUE(stage) << log.Joined();
  EXPECT_EQ(log.Count("", LogLevel::Error), 0) << log.Joined();
  auto dot = Resources::Load<Sprite>("Sprites/dot");
  auto* sprite = stage->GetComponent<SpriteRenderer>();
  // Loading the same path again must give the very object the component holds, so a sprite named
  // in several places is shared and not copied.
  EXPECT_EQ(sprite->sprite, dot);
  EXPECT_EQ(sprite->maskInteraction, SpriteMaskInteraction::VisibleOutsideMask);
  EXPECT_EQ(sprite->sortingLayer, 2);
  EXPECT_EQ(stage->GetComponent<SpriteMask>()->alphaCutoff, 0.5f);
  auto* line = stage->GetComponent<LineRenderer>();
  // A material names a sprite but keeps its texture. The addresses are compared, so an equal copy
  // of the texture would fail, and a later scratch reaches whatever shares it.
  EXPECT_EQ(line->material.mainTexture.get(),
            Resources::Load<Sprite>("Sprites/dash")->texture.get());
  EXPECT_EQ(line->material.textureScale, Vector2(4, 1));
  EXPECT_EQ(line->material.color, Color(1, 0, 0, 1));
  EXPECT_EQ(line->sortingOrder, 3);
  EXPECT_EQ(stage->GetComponent<MeshRenderer>()->material.mainTexture.get(), dot->texture.get());
}
