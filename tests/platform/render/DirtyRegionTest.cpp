// A frame redrawn only where something changed shows exactly what a full redraw shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
  // The solid fill is only a start: every pixel is overwritten below. The first row and column get
  // alpha 90 and the rest 255, so two sides blend with what lies behind.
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

// The swipe levels' hand wanders over the whole level while a button far from it pulses: the copy
// under the hand is composed piece by piece along its path. Something below blinks for a frame
// (only what it touched is composed again), for two frames running (the copy is dropped), and a
// mark above comes and goes; no frame may show what the copy held before.
TEST_F(DirtyRegionTest, AHandWanderingOverStillLayersMatchesAFullRedrawAsThingsBelowAndAboveChange) {
  AddSprite("Backdrop", Soft(100, 200, 30), {});
  auto* blinker = AddSprite("Blinker", Soft(30, 24, 200), {-0.25f, -0.6f, 0});
  blinker->sortingOrder = 1;
  auto* hand = AddSprite("Hand", Soft(20, 30, 90), {-0.45f, 0.9f, 0});
  hand->sortingOrder = 2;
  auto* button = AddSprite("Button", Soft(18, 18, 140), {0.35f, -0.85f, 0});
  button->sortingOrder = 3;
  auto* mark = AddSprite("Mark", Solid(8, 8, {250, 250, 0, 200}), {0.4f, 0.9f, 0});
  mark->sortingOrder = 4;
  FrameBuffer frame(kWidth, kHeight);
  renderer().Draw(frame);
  for (int round = 0; round < 90; ++round) {
    SCOPED_TRACE(round);
    float along = static_cast<float>(round) / 90;
    hand->transform().SetPosition({-0.45f + 0.9f * along, 0.9f - 1.7f * along + 0.2f * std::sin(7 * along), 0});
    button->transform().SetLocalScale({round % 2 ? 1.1f : 1.f, round % 2 ? 1.1f : 1.f, 1});
    if (round % 11 == 6 || round == 40) blinker->color.g = blinker->color.g > 0.5f ? 0.3f : 1;
    if (round % 13 == 9) mark->gameObject().SetActive(!mark->gameObject().activeSelf());
    renderer().Draw(frame);
    Texture full(kWidth, kHeight);
    frame.shown->Replay(full, {0, 0, kWidth, kHeight});
    ASSERT_EQ(frame.pixels.pixels(), full.pixels());
  }
}

// The loading screen: an opaque cover with a bar on it over a level that is built and moves
// under it. Changes wholly under the cover, in the frame before and this one, redraw nothing;
// a cover that fades, moves, is clipped or lifts, a thing coming out from under it, and a mask
// moving under it for a masked picture above it redraw as before. Every frame equals a full one.
TEST_F(DirtyRegionTest, ChangesHiddenUnderAStillOpaqueCoverRedrawNothingAndEveryFrameMatchesAFullRedraw) {
  std::mt19937 random(5);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  std::vector<std::shared_ptr<Sprite>> pictures = {Solid(20, 30, kOpaqueRed), Soft(8, 8, 40), Soft(50, 70, 200)};
  std::vector<SpriteRenderer*> level;
  for (int i = 0; i < 8; ++i)
    level.push_back(AddSprite("Level " + std::to_string(i), pictures[static_cast<size_t>(i) % pictures.size()],
                              {uniform(-0.5f, 0.5f), uniform(-1, 1), 0}));
  // A mask under the cover and a picture shown through it above the cover, as the world draws them.
  auto* mask = GameObject::Create("Mask")->AddComponent<SpriteMask>();
  mask->sprite = Solid(30, 30, kOpaqueBlue);
  auto* backdrop = AddSprite("Sky", Solid(100, 200, {20, 40, 60, 255}), {});
  backdrop->sortingOrder = 1;
  auto* lens = AddSprite("Lens", Soft(40, 40, 90), {0.2f, -0.6f, 0});
  lens->sortingOrder = 2;
  lens->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  backdrop->gameObject().SetActive(false);
  lens->gameObject().SetActive(false);

  struct Cover {
    bool shown = true;
    FloatRect area{0, 0, kWidth, kHeight};
    PixelRect clip{0, 0, kWidth, kHeight};
    float alpha = 1, bar = 10;
  } cover;
  renderer().AddPass("loading", 0, [&](FrameBuffer& f) {
    if (!cover.shown) return;
    Rasterizer raster(f);
    raster.SetClip(cover.clip);
    raster.FillRect(cover.area, Color(0.15f, 0.2f, 0.27f, cover.alpha));
    raster.ResetClip();
    raster.FillRect({20, 150, cover.bar, 10}, Color(0.4f, 0.75f, 0.4f, 1));
  });
  FrameBuffer frame(kWidth, kHeight);
  renderer().Draw(frame);
  int hiddenOnly = 0;
  bool lensWasShown = false;
  for (int round = 0; round < 80; ++round) {
    SCOPED_TRACE(round);
    const Cover was = cover;
    cover.alpha = round % 10 == 3 ? 0.9f : 1;  // fades for a frame
    bool part = round % 10 == 5 || round % 10 == 6;  // things come out from under it, or go under
    cover.area = part ? FloatRect{0, 0.5f, kWidth, 120.5f} : FloatRect{0, 0, kWidth, kHeight};
    cover.clip = round % 10 == 7 ? PixelRect{0, 30, kWidth, 150} : PixelRect{0, 0, kWidth, kHeight};
    if (round % 10 == 0) cover.bar += 3;
    if (round == 65) cover.shown = false;  // the loading screen lifts
    // The lens shows for two frames; in the second only the mask under the sky moves.
    bool lensShown = (round % 10 == 8 || round % 10 == 9) && round < 65, maskMoves = lensShown && round % 10 == 9;
    backdrop->gameObject().SetActive(lensShown);
    lens->gameObject().SetActive(lensShown);
    if (maskMoves) mask->transform().SetPosition({uniform(-0.3f, 0.3f), uniform(-0.8f, -0.4f), 0});
    for (int c = 0; c < 3; ++c) {
      SpriteRenderer* s = level[std::uniform_int_distribution<size_t>(0, level.size() - 1)(random)];
      switch (std::uniform_int_distribution<int>(0, 3)(random)) {
        case 0: s->transform().SetPosition({uniform(-0.5f, 0.5f), uniform(-1, 1), 0}); break;
        case 1: s->color = Color(uniform(0, 1), 1, 1, uniform(0.3f, 1)); break;
        case 2: s->gameObject().SetActive(!s->gameObject().activeSelf()); break;
        case 3: s->transform().SetEulerAngles({0, 0, uniform(0, 360)}); break;
      }
    }
    renderer().Draw(frame);
    ASSERT_EQ(frame.pixels.pixels(), Frame().pixels.pixels());
    bool coverChanged = cover.shown != was.shown || (cover.shown && (cover.alpha != was.alpha || cover.area.y != was.area.y ||
                                                                     cover.clip.y != was.clip.y || cover.bar != was.bar));
    bool wholeCover = cover.shown && cover.alpha == 1 && cover.area.height == kHeight && cover.clip.height == kHeight;
    if (!coverChanged && wholeCover && lensShown == lensWasShown && !maskMoves) {
      EXPECT_TRUE(frame.dirty().empty()) << "only what the cover hides changed";
      ++hiddenOnly;
    } else if (coverChanged || lensShown != lensWasShown || maskMoves) {
      EXPECT_FALSE(frame.dirty().empty());
    }
    lensWasShown = lensShown;
  }
  EXPECT_GE(hiddenOnly, 10);
}

// A command that comes or goes between frames marks only itself and what really changed, not
// every command between the first and the last difference.
TEST_F(DirtyRegionTest, ACommandThatComesOrGoesMarksOnlyItself) {
  auto square = [](float x, float y) {
    return std::vector<Vector2>{{x, y}, {x + 4, y}, {x + 4, y + 4}, {x, y + 4}};
  };
  const Color grey(0.5f, 0.5f, 0.5f, 1);
  auto list = [&](bool withMark, float movedX) {
    DrawList l;
    const PixelRect clip{0, 0, kWidth, kHeight};
    l.AddFill(clip, nullptr, MaskTest::None, square(movedX, 10), grey);
    for (int i = 0; i < 6; ++i) {
      l.AddFill(clip, nullptr, MaskTest::None, square(10, 30 + 20 * static_cast<float>(i)), grey);
      if (withMark && i == 2) l.AddFill(clip, nullptr, MaskTest::None, square(80, 80), grey);
    }
    l.AddFill(clip, nullptr, MaskTest::None, square(movedX, 180), grey);
    return l;
  };
  const PixelRect frame{0, 0, kWidth, kHeight};
  auto area = [](const std::vector<PixelRect>& rects) {
    int64_t a = 0;
    for (const PixelRect& r : rects) a += static_cast<int64_t>(r.width) * r.height;
    return a;
  };
  DrawList before = list(false, 10), after = list(true, 20);
  for (auto [now, then] : {std::pair{&after, &before}, std::pair{&before, &after}}) {
    std::vector<PixelRect> changed = now->Changes(*then, frame, now->SameLead(*then));
    EXPECT_LE(area(changed), 5 * 6 * 6) << "the moved squares' two places each and the mark";
    auto covers = [&](int x, int y) {
      return std::any_of(changed.begin(), changed.end(), [&](const PixelRect& r) {
        return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
      });
    };
    EXPECT_TRUE(covers(82, 82) && covers(12, 12) && covers(22, 12) && covers(12, 182) && covers(22, 182));
  }
}

}  // namespace
