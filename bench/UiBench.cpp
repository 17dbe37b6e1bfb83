// The UI: the hit test the game runs in every frame the finger goes down, over a HUD of about 50
// elements, and drawing that HUD into a 1080 x 1920 frame, with its labels as they are and with
// one label changing every frame (a counter).

#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/Engine.hpp"
#include "platform/render/Texture.hpp"
#include "platform/services/PlatformServices.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiRaycaster.hpp"
#include "platform/ui/UiRenderer.hpp"

namespace {

RectTransform* Element(Component& parent, Vector2 anchor, Vector2 position, Vector2 size) {
  GameObject* object = GameObject::Create("Element", &parent.transform());
  object->SetLayer(kUiLayer);
  auto* rect = object->AddComponent<RectTransform>();
  rect->anchorMin = rect->anchorMax = anchor;
  rect->sizeDelta = size;
  rect->SetAnchoredPosition(position);
  return rect;
}

Image* Picture(Component& parent, Vector2 anchor, Vector2 position, Vector2 size, Color color) {
  auto* image = Element(parent, anchor, position, size)->gameObject().AddComponent<Image>();
  image->color = color;
  return image;
}

Text* Label(Component& parent, const std::string& text, int size) {
  auto* rect = Element(parent, {0.5f, 0.5f}, {0, 0}, {0, 0});
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  auto* label = rect->gameObject().AddComponent<Text>();
  label->text = text;
  label->fontSize = size;
  label->alignment = TextAnchor::MiddleCenter;
  return label;
}

// 51 graphics: a top bar of six buttons (plate, icon, label), a title and its hint, a counter, a
// column of ten stars, a bottom panel of four buttons, the tool icon and some decoration.
// Returns the counter's label.
Text* BuildHud() {
  auto* canvas = GameObject::Create("Hud")->AddComponent<Canvas>();
  Image* bar = Picture(*canvas, {0.5f, 1}, {0, -90}, {1080, 180}, {0.1f, 0.1f, 0.2f, 0.9f});
  for (int i = 0; i < 6; ++i) {
    Image* plate = Picture(*bar, {0.5f, 0.5f}, {-450.0f + i * 180, 0}, {150, 150}, {1, 0.6f, 0.2f});
    plate->gameObject().AddComponent<Button>();
    Picture(*plate, {0.5f, 0.5f}, {0, 20}, {80, 80}, Color::White());
    Label(*plate, "Item " + std::to_string(i), 28);
  }
  Label(*Element(*canvas, {0.5f, 1}, {0, -300}, {900, 120}), "Level 12", 90);
  Label(*Element(*canvas, {0.5f, 1}, {0, -400}, {900, 80}), "Tap the <size=60>biggest</size> one",
        48);
  Image* counter = Picture(*canvas, {1, 1}, {-160, -260}, {260, 90}, {0, 0, 0, 0.5f});
  Picture(*counter, {0, 0.5f}, {45, 0}, {70, 70}, {1, 0.8f, 0.1f});
  Text* count = Label(*counter, "120", 56);
  for (int i = 0; i < 10; ++i)
    Picture(*canvas, {0, 0.5f}, {60, 400.0f - i * 90}, {70, 70}, {1, 1, 0.3f});
  Image* panel = Picture(*canvas, {0.5f, 0}, {0, 160}, {1000, 260}, {0.15f, 0.15f, 0.3f, 0.95f});
  for (int i = 0; i < 4; ++i) {
    Image* plate =
        Picture(*panel, {0.5f, 0.5f}, {-375.0f + i * 250, 0}, {220, 180}, {0.3f, 0.7f, 0.3f});
    plate->gameObject().AddComponent<Button>();
    Label(*plate, i == 0 ? "Hint" : "Skip", 44);
  }
  Picture(*canvas, {1, 0}, {-120, 420}, {160, 160}, {0.9f, 0.9f, 0.9f});
  Picture(*canvas, {1, 0}, {-120, 420}, {100, 100}, {0.2f, 0.6f, 1});
  for (int i = 0; i < 4; ++i)
    Picture(*canvas, {0.5f, 0.5f}, {-300.0f + i * 200, -200}, {120, 12}, {1, 1, 1, 0.3f});
  return count;
}

// range(0): 1 on a top-bar button (three elements under the point), 0 on an empty spot.
void HudHitTest(benchmark::State& state) {
  PlatformEngine engine;
  BuildHud();
  Vector2 point = state.range(0) ? Vector2{540 - 450 + 180, 90 + 20} : Vector2{540, 1200};
  size_t hits = 0;
  for (auto _ : state) {
    auto found = UiRaycaster::RaycastAll(point);
    hits = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["hits"] = static_cast<double>(hits);
}

// range(0): 1 when the counter's text changes every frame.
void HudDraw(benchmark::State& state) {
  PlatformEngine engine;
  Text* counter = BuildHud();
  FrameBuffer frame(1080, 1920);
  UiRenderer& renderer = engine.services().Get<UiRenderer>();
  renderer.Draw(frame);  // the labels are rasterised once
  int n = 0;
  for (auto _ : state) {
    if (state.range(0)) counter->text = std::to_string(++n);
    renderer.Draw(frame);
    benchmark::DoNotOptimize(frame.pixels.pixels().data());
  }
}

}  // namespace

BENCHMARK(HudHitTest)->Arg(1)->Arg(0);
BENCHMARK(HudDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
