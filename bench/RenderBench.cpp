// The software renderer: one 1080 x 1920 frame of a scene like the demo, one full-screen sprite
// blend, and what a brush-sized scratch in a 1024 x 1024 cover costs up to the next frame.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/content/ContentLibrary.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ProceduralSprite.hpp"
#include "platform/render/Rasterizer.hpp"
#include "platform/render/SpriteMask.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/WorldRenderer.hpp"
#include "platform/services/PlatformServices.hpp"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

std::shared_ptr<Texture> Gradient(int w, int h, uint8_t alpha, TextureFilter filter) {
  auto t = std::make_shared<Texture>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t->Row(y)[x] = {static_cast<uint8_t>(x * 255 / w), static_cast<uint8_t>(y * 255 / h), 90,
                      alpha};
  t->filterMode = filter;
  return t;
}

std::shared_ptr<const Sprite> WholeSprite(std::shared_ptr<Texture> texture) {
  auto s = std::make_shared<Sprite>();
  s->rect = {0, 0, texture->width(), texture->height()};
  s->texture = std::move(texture);
  return s;
}

std::shared_ptr<const Sprite> Described(const char* json) {
  ContentLibrary library;
  return ProceduralSprite::FromJson(library, json, "bench.json").asset;
}

SpriteRenderer* Place(std::shared_ptr<const Sprite> sprite, Vector3 at, int order) {
  auto* r = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
  r->sprite = std::move(sprite);
  r->sortingOrder = order;
  r->transform().SetPosition(at);
  return r;
}

// A camera at 100 pixels per unit over a full-screen background, seven shapes, a masked picture
// and its mask, a 40-point line and a textured quad mesh (the erase cover). Returns the cover.
std::shared_ptr<Texture> BuildDemoScene() {
  auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
  camera->orthographicSize = kHeight / 200.0f;
  camera->transform().SetPosition({0, 0, -10});

  Place(WholeSprite(Gradient(kWidth, kHeight, 255, TextureFilter::Bilinear)), {0, 0, 0}, -10);
  const char* shapes[] = {
      R"({ "shape": "circle", "size": [200, 200], "fill": "#ffcc00",
           "outline": "#000000", "outlineWidth": 8 })",
      R"({ "shape": "star", "size": [220, 220], "fill": "#ff6699" })",
      R"({ "shape": "roundRect", "size": [300, 160], "radius": 40, "fill": "#3399ff",
           "text": "?" })",
      R"({ "shape": "ellipse", "size": [260, 140], "fill": [0.2, 0.8, 0.3, 0.8] })",
      R"({ "shape": "rect", "size": [180, 180], "fill": "#ffffff",
           "text": "✓", "textColor": "#00aa00" })",
      R"({ "shape": "polygon", "size": [200, 200], "points": [[0, 0], [200, 0], [100, 200]] })",
      R"({ "shape": "circle", "size": [120, 120], "fill": [1, 1, 1, 0.5] })",
  };
  for (int i = 0; i < 7; ++i) {
    SpriteRenderer* r =
        Place(Described(shapes[i]), {-3.5f + (i % 3) * 3.5f, -6.0f + i * 2.0f, 0}, i);
    r->transform().SetEulerAngles({0, 0, i * 10.0f});
  }

  auto* mask = GameObject::Create("Mask")->AddComponent<SpriteMask>();
  mask->sprite = Described(R"({ "shape": "circle", "size": [400, 400] })");
  mask->transform().SetPosition({0, 3, 0});
  Place(WholeSprite(Gradient(600, 600, 255, TextureFilter::Bilinear)), {0, 3, 0}, 20)
      ->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;

  auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
  for (int i = 0; i < 40; ++i)
    line->positions.push_back({-4.5f + i * 0.23f, -2 + std::sin(i * 0.4f), 0});
  line->startWidth = 0.3f;
  line->endWidth = 0.1f;
  line->startColor = Color(1, 0, 0);
  line->endColor = Color(0, 0, 1);
  line->sortingOrder = 30;

  auto cover = Gradient(1024, 1024, 255, TextureFilter::Bilinear);
  auto* quad = GameObject::Create("Cover");
  quad->AddComponent<MeshFilter>()->mesh = std::make_shared<const Mesh>(Mesh::Quad(6, 6));
  auto* renderer = quad->AddComponent<MeshRenderer>();
  renderer->material.mainTexture = cover;
  renderer->sortingOrder = 40;
  return cover;
}

void DemoFrame(benchmark::State& state) {
  PlatformEngine engine;
  BuildDemoScene();
  WorldRenderer& renderer = engine.services().Get<WorldRenderer>();
  FrameBuffer frame(kWidth, kHeight);
  for (auto _ : state) {
    frame.shown.reset();  // drawn whole every time
    renderer.Draw(frame);
  }
  state.counters["drawn"] = renderer.lastFrame().drawn;
}

// A picture over the whole frame: at its own size (one texel per pixel, where bilinear reads
// one texel and costs what nearest does) or a half-size picture stretched twice (real bilinear).
void FullScreenSpriteBlend(benchmark::State& state) {
  int divide = static_cast<int>(state.range(0));
  auto alpha = static_cast<uint8_t>(state.range(1));
  auto picture = Gradient(kWidth / divide, kHeight / divide, alpha, TextureFilter::Bilinear);
  FrameBuffer frame(kWidth, kHeight);
  Rasterizer raster(frame);
  raster.Clear(Color::Black());
  for (auto _ : state)
    raster.DrawImage(*picture, {0, 0, picture->width(), picture->height()}, {0, 0, kWidth, kHeight},
                     Color::White(), TextureFilter::Bilinear);
  state.SetLabel(std::string(divide == 1 ? "1:1" : "stretched x2, bilinear") +
                 (alpha == 255 ? ", opaque" : ", half transparent"));
}

// Clears a disc of radius 20 (a 40 x 40 box) as the erase brush does, marking only that box.
void Scratch(Texture& t, int cx, int cy) {
  for (int y = cy - 20; y < cy + 20; ++y)
    for (int x = cx - 20; x < cx + 20; ++x)
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= 400) t.Row(y)[x] = {0, 0, 0, 0};
  t.MarkDirty({cx - 20, cy - 20, 40, 40});
}

void BrushWriteAndApply(benchmark::State& state) {
  Texture cover(1024, 1024, {200, 200, 200, 255});
  int step = 0;
  for (auto _ : state) {
    Scratch(cover, 40 + (step * 7) % 940, 40 + (step * 13) % 940);
    cover.Apply();
    ++step;
  }
}

// The brush step and the next frame of the demo scene; compare with DemoFrame for the frame's
// own share. The counters show what the renderer saw change.
void BrushThenFrame(benchmark::State& state) {
  PlatformEngine engine;
  auto cover = BuildDemoScene();
  WorldRenderer& renderer = engine.services().Get<WorldRenderer>();
  FrameBuffer frame(kWidth, kHeight);
  renderer.Draw(frame);
  int step = 0;
  for (auto _ : state) {
    Scratch(*cover, 40 + (step * 7) % 940, 40 + (step * 13) % 940);
    cover->Apply();
    renderer.Draw(frame);
    ++step;
  }
  state.counters["textures_changed"] = renderer.lastFrame().texturesChanged;
  state.counters["changed_pixels"] = static_cast<double>(renderer.lastFrame().changedPixels);
}

}  // namespace

BENCHMARK(DemoFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(FullScreenSpriteBlend)
    ->Args({1, 255})
    ->Args({1, 128})
    ->Args({2, 255})
    ->Args({2, 128})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BrushWriteAndApply)->Unit(benchmark::kMicrosecond);
BENCHMARK(BrushThenFrame)->Unit(benchmark::kMillisecond);
