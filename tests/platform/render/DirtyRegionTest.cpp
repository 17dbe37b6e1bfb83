// A frame redrawn only where something changed shows exactly what a full redraw shows.

#include <gtest/gtest.h>

#include <random>

#include "platform/render/DrawList.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/render/Rasterizer.hpp"
#include "platform/render/SpriteMask.hpp"
#include "platform/render/WorldRenderer.hpp"
#include "tests/platform/render/RenderFixture.hpp"

namespace {

// A picture with a gradient and soft edges, drawn bilinear: every sampling path is exercised.
std::shared_ptr<Sprite> Soft(int w, int h, uint8_t seed) {
  auto s = RenderTest::Solid(w, h, {});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      s->texture->SetPixel(x, y, {static_cast<uint8_t>(x * 255 / w), static_cast<uint8_t>(y * 255 / h), seed,
                                  static_cast<uint8_t>(x == 0 || y == 0 ? 90 : 255)});
  s->texture->filterMode = TextureFilter::Bilinear;
  s->texture->Apply();
  return s;
}

class DirtyRegionTest : public RenderTest {
 protected:
  WorldRenderer& renderer() { return engine.services().Get<WorldRenderer>(); }
};

TEST_F(DirtyRegionTest, RandomChangesDrawnOnlyWhereTheyChangedMatchAFullRedrawPixelForPixel) {
  std::mt19937 random(7);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  std::vector<std::shared_ptr<Sprite>> pictures = {Solid(20, 30, kOpaqueRed), Solid(40, 10, {0, 200, 90, 120}),
                                                   Soft(8, 8, 40), Soft(50, 70, 200)};
  std::vector<SpriteRenderer*> sprites;
  for (int i = 0; i < 14; ++i) {
    auto* s = AddSprite("Sprite " + std::to_string(i), pictures[static_cast<size_t>(i) % pictures.size()],
                        {uniform(-0.6f, 0.6f), uniform(-1.1f, 1.1f), 0});
    s->sortingOrder = i % 3;
    if (i % 5 == 4) s->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    if (i % 7 == 6) s->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
    sprites.push_back(s);
  }
  auto* mask = GameObject::Create("Mask")->AddComponent<SpriteMask>();
  mask->sprite = Solid(60, 60, kOpaqueBlue);
  auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
  line->positions = {{-0.4f, -0.5f, 0}, {0.1f, 0.2f, 0}, {0.4f, -0.1f, 0}};
  line->material.mainTexture = pictures[2]->texture;
  line->material.color = Color(1, 1, 1, 0.8f);
  renderer().AddPass("overlay", 0, [](FrameBuffer& f) {
    Rasterizer(f).FillRect({10, 150, 30, 12.5f}, Color(1, 1, 0, 0.5f));
  });

  FrameBuffer frame(kWidth, kHeight);
  renderer().Draw(frame);
  ASSERT_EQ(frame.dirty().size(), 1u) << "the first frame is drawn whole";
  renderer().Draw(frame);
  EXPECT_TRUE(frame.dirty().empty()) << "a frame where nothing changed draws nothing";

  int partial = 0;
  for (int round = 0; round < 80; ++round) {
    SCOPED_TRACE(round);
    int changes = std::uniform_int_distribution<int>(0, 3)(random);
    for (int c = 0; c < changes; ++c) {
      SpriteRenderer* s = sprites[std::uniform_int_distribution<size_t>(0, sprites.size() - 1)(random)];
      switch (std::uniform_int_distribution<int>(0, 7)(random)) {
        case 0: s->transform().SetPosition({uniform(-0.7f, 0.7f), uniform(-1.2f, 1.2f), 0}); break;
        case 1: s->color = Color(uniform(0, 1), uniform(0, 1), 1, uniform(0.2f, 1)); break;
        case 2: s->sprite = pictures[std::uniform_int_distribution<size_t>(0, pictures.size() - 1)(random)]; break;
        case 3: s->gameObject().SetActive(!s->gameObject().activeSelf()); break;
        case 4: s->transform().SetEulerAngles({0, 0, uniform(0, 360)}); s->transform().SetLocalScale({uniform(0.3f, 3), 1, 1}); break;
        case 5: mask->transform().SetPosition({uniform(-0.5f, 0.5f), uniform(-1, 1), 0}); break;
        case 6: line->material.textureOffset = {uniform(0, 1), 0}; break;
        case 7:
          pictures[3]->texture->SetPixel(std::uniform_int_distribution<int>(0, 49)(random), 5, {255, 255, 255, 255});
          pictures[3]->texture->Apply();
          break;
      }
    }
    renderer().Draw(frame);
    if (changes == 0) {
      EXPECT_TRUE(frame.dirty().empty());
    }
    for (const PixelRect& r : frame.dirty()) {
      if (r.width * r.height < kWidth * kHeight) ++partial;
    }
    FrameBuffer full = Frame();
    ASSERT_EQ(frame.pixels.pixels(), full.pixels.pixels());
    // Drawn in bands on the draw workers, the same frame to the pixel however it is cut.
    for (int bands : {2, 6}) {
      Texture banded(kWidth, kHeight);
      frame.shown->Replay(banded, {0, 0, kWidth, kHeight}, bands);
      ASSERT_EQ(banded.pixels(), full.pixels.pixels()) << bands << " bands";
    }
  }
  EXPECT_GT(partial, 20) << "most changes redraw a part of the frame";
}

// A big picture seen through a small mask, as a magnifier shows a level: when it breathes, only
// what the mask lets through is redrawn; when the mask moves, both places are.
TEST_F(DirtyRegionTest, APictureSeenOnlyInsideAMaskChangesOnlyThePixelsTheMaskLetsThrough) {
  auto* big = AddSprite("Big", Soft(90, 180, 70), {});
  big->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  auto* mask = GameObject::Create("Lens")->AddComponent<SpriteMask>();
  mask->sprite = Solid(20, 20, kOpaqueBlue);
  mask->transform().SetPosition({0.1f, 0.3f, 0});
  FrameBuffer frame(kWidth, kHeight);
  renderer().Draw(frame);
  const PixelRect lens{49, 59, 22, 22};  // the lens round pixel (60, 70), a pixel of margin round it
  for (float stretch : {1.01f, 1.03f, 1.02f}) {
    big->transform().SetLocalScale({1, stretch, 1});
    renderer().Draw(frame);
    ASSERT_FALSE(frame.dirty().empty());
    for (const PixelRect& r : frame.dirty()) EXPECT_EQ(r.Intersect(lens), r) << r.x << "," << r.y << " " << r.width << "x" << r.height;
    ASSERT_EQ(frame.pixels.pixels(), Frame().pixels.pixels());
  }
  mask->transform().SetPosition({-0.2f, -0.4f, 0});
  renderer().Draw(frame);
  ASSERT_EQ(frame.pixels.pixels(), Frame().pixels.pixels());
}

// A hand that keeps changing over still layers is redrawn on a copy of what lies below it; when
// a layer below changes, moves or comes on top, the copy must not show what it held.
TEST_F(DirtyRegionTest, ALayerChangingOverStillOnesMatchesAFullRedrawWhateverChangesBelow) {
  AddSprite("Backdrop", Soft(100, 200, 30), {});
  auto* middle = AddSprite("Middle", Soft(50, 70, 200), {0.1f, 0.2f, 0});
  middle->sortingOrder = 1;
  auto* hand = AddSprite("Hand", Soft(20, 30, 90), {0.1f, 0.3f, 0});
  hand->sortingOrder = 2;
  std::vector<std::shared_ptr<Sprite>> pictures = {Soft(20, 30, 90), Soft(24, 26, 140), Solid(18, 28, {0, 200, 90, 120})};
  FrameBuffer frame(kWidth, kHeight);
  // Only this frame is drawn: another drawn between would keep nothing.
  auto expectFull = [&] {
    Texture full(kWidth, kHeight);
    frame.shown->Replay(full, {0, 0, kWidth, kHeight});
    ASSERT_EQ(frame.pixels.pixels(), full.pixels());
  };
  renderer().Draw(frame);
  for (int round = 0; round < 24; ++round) {
    SCOPED_TRACE(round);
    hand->sprite = pictures[static_cast<size_t>(round) % pictures.size()];
    hand->color.a = 1 - 0.03f * static_cast<float>(round % 6);
    hand->transform().SetPosition({0.1f + 0.01f * static_cast<float>(round % 4), 0.3f, 0});
    if (round % 8 == 5) middle->transform().SetPosition({0.05f * static_cast<float>(round % 3), 0.25f, 0});
    if (round % 8 == 6) middle->color = Color(1, 0.5f, 1, 0.7f + 0.01f * static_cast<float>(round));
    if (round == 12) middle->sortingOrder = 3;  // over the hand now
    if (round == 18) middle->sortingOrder = 1;
    renderer().Draw(frame);
    ASSERT_FALSE(frame.dirty().empty());
    expectFull();
    renderer().Draw(frame);
    EXPECT_TRUE(frame.dirty().empty());
  }
}

}  // namespace
