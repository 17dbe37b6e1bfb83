// The new mechanics: the erased share of a 1024 x 1024 cover as counted against the full scan
// (goal: at least 1000 times faster), one brush step of radius 30 along 40 pixels on that cover
// (goal: 50 us), and one frame of game logic (no drawing) of a shipped level of each new kind with
// the finger moving, against an empty frame of the same world (goal: 1 % of 16.67 ms, 167 us).

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "core/GameManager.hpp"
#include "core/LevelBase.hpp"
#include "levels/Erase2D.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/content/Resources.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/render/Camera.hpp"
#include "platform/services/PlatformServices.hpp"

namespace {

constexpr int kSide = 1024;

// A headless game-like world: the scene's camera and a driver that does not start its sequence.
struct LevelWorld {
  PlatformEngine engine;
  Camera* camera;

  LevelWorld() : engine(Settings()) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->transform().SetLocalPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 9.6f;
    GameObject::Create("GameManager")->AddComponent<GameManager>()->SetEnabled(false);
  }
  static EngineSettings Settings() {
    EngineSettings settings;
    settings.contentRoot = std::filesystem::path(RIDDLET_SOURCE_DIR) / "content";
    return settings;
  }
  Vector2 Screen(Vector2 world) const { return Vector2(camera->WorldToScreenPoint({world.x, world.y, 0})); }
};

// An opaque 1024 x 1024 cover of 10.24 x 10.24 units at the origin.
Erase2D* BigCover() {
  auto texture = std::make_shared<Texture>(kSide, kSide, Color32{90, 60, 30, 255});
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = texture;
  sprite->rect = {0, 0, kSide, kSide};
  GameObject* o = GameObject::Create("cover");
  o->SetActive(false);
  o->AddComponent<SpriteRenderer>()->sprite = sprite;
  o->AddComponent<BoxCollider2D>()->size = sprite->worldSize();
  Erase2D* cover = o->AddComponent<Erase2D>();
  o->SetActive(true);
  return cover;
}

void BM_EraseShareCounted(benchmark::State& state) {
  LevelWorld world;
  Erase2D* cover = BigCover();
  for (auto _ : state) {
    cover->Check();
    benchmark::DoNotOptimize(cover->count);
  }
}
BENCHMARK(BM_EraseShareCounted)->Unit(benchmark::kNanosecond);

// The baseline: every pixel looked at.
void BM_EraseShareScanned(benchmark::State& state) {
  LevelWorld world;
  Erase2D* cover = BigCover();
  for (auto _ : state) benchmark::DoNotOptimize(cover->ScanCount());
}
BENCHMARK(BM_EraseShareScanned)->Unit(benchmark::kMicrosecond);

// Steps of 40 pixels along rows 60 pixels apart, over pixels not yet erased; a fresh cover
// (outside the timing) once the rows run out.
void BM_EraseBrushStep(benchmark::State& state) {
  LevelWorld world;
  Erase2D* cover = BigCover();
  cover->erSize = 30;
  Collider2D* box = cover->GetComponent<Collider2D>();
  int x = 0, y = 30;
  for (auto _ : state) {
    x += 40;
    if (x >= kSide) {
      x = 0;
      y += 60;
      cover->Drawing = false;
    }
    if (y >= kSide) {
      state.PauseTiming();
      Destroy(&cover->gameObject());
      world.engine.Step();
      cover = BigCover();
      cover->erSize = 30;
      box = cover->GetComponent<Collider2D>();
      y = 30;
      state.ResumeTiming();
    }
    // Texture pixel (x, y) from the bottom-left is the world point below, 100 pixels a unit.
    cover->hit = {box, {(x + 0.5f) / 100 - 5.12f, (y + 0.5f) / 100 - 5.12f}};
    cover->UpdateTexture();
    cover->Drawing = true;
  }
}
BENCHMARK(BM_EraseBrushStep)->Unit(benchmark::kMicrosecond);

// The finger goes down at `from` and swings between `from` and `to`, half a unit a frame, lifted
// and pressed again every two seconds; the level is created once per run.
void LevelFrame(benchmark::State& state, const char* level, Vector2 from, Vector2 to) {
  LevelWorld world;
  if (level) {
    GameObject* root = Instantiate(Resources::Load<Template>(std::string("Levels/") + level));
    if (!root) {
      state.SkipWithError("the level does not load");
      return;
    }
    root->GetComponent<LevelBase>()->BeginLevel();
  }
  world.engine.Step();
  InputState& input = world.engine.input();
  float length = Vector2::Distance(from, to);
  long frame = 0;
  for (auto _ : state) {
    if (frame % 120 == 0) input.QueuePointerDown(world.Screen(from));
    float t = std::fmod(frame * 0.5f / length, 2.0f);
    input.QueuePointerMove(world.Screen(Vector2::Lerp(from, to, t < 1 ? t : 2 - t)));
    if (frame % 120 == 119) input.QueuePointerUp();
    world.engine.Step();
    ++frame;
  }
}

void BM_FrameEmpty(benchmark::State& state) { LevelFrame(state, nullptr, {-3, 0}, {3, 0}); }
BENCHMARK(BM_FrameEmpty)->Unit(benchmark::kMicrosecond);
// A stroke beside the target, so that no release wins.
void BM_FrameDraw(benchmark::State& state) { LevelFrame(state, "Level 9", {-3, 3}, {3, 3}); }
BENCHMARK(BM_FrameDraw)->Unit(benchmark::kMicrosecond);
void BM_FrameMultiDraw(benchmark::State& state) { LevelFrame(state, "Level 10", {-4, -4}, {4, -4}); }
BENCHMARK(BM_FrameMultiDraw)->Unit(benchmark::kMicrosecond);
// Over the hat, which would win once most of it is gone: a narrow band keeps the level in play.
void BM_FrameErase(benchmark::State& state) { LevelFrame(state, "Level 13", {-1.2f, 2.6f}, {1.2f, 2.6f}); }
BENCHMARK(BM_FrameErase)->Unit(benchmark::kMicrosecond);
void BM_FrameEraseMesh(benchmark::State& state) { LevelFrame(state, "Level 15", {-1.4f, 1.0f}, {1.4f, 1.0f}); }
BENCHMARK(BM_FrameEraseMesh)->Unit(benchmark::kMicrosecond);
// The glass swept over the room, away from the elephant.
void BM_FrameFind(benchmark::State& state) { LevelFrame(state, "Level 16", {-2.5f, -5.5f}, {2.5f, -3}); }
BENCHMARK(BM_FrameFind)->Unit(benchmark::kMicrosecond);

}  // namespace
