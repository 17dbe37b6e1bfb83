// 2D picking among 1,000 shapes on one screen, and what gathering them once a frame costs.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/services/PlatformServices.hpp"

namespace {

// Boxes, circles and triangles, turned at random, over the 5.6 x 10 units a portrait screen
// shows, half of them under moving parents; and a full-screen backdrop.
class Scene {
 public:
  explicit Scene(int shapes) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> x(-2.8f, 2.8f), y(-5, 5), size(0.1f, 0.5f), turn(0, 360);
    GameObject::Create("backdrop")->AddComponent<BoxCollider2D>()->size = {5.6f, 10};
    std::vector<Transform*> groups;
    for (int g = 0; g < 10; ++g) groups.push_back(&GameObject::Create("group")->transform());
    for (int i = 1; i < shapes; ++i) {
      GameObject* o = GameObject::Create("shape", i % 2 ? groups[i % 10] : nullptr);
      o->transform().SetLocalPosition({x(random), y(random), 0});
      o->transform().SetLocalEulerAngles({0, 0, turn(random)});
      if (i % 3 == 0) {
        o->AddComponent<CircleCollider2D>()->radius = size(random) / 2;
      } else if (i % 3 == 1) {
        o->AddComponent<BoxCollider2D>()->size = {size(random), size(random)};
      } else {
        float s = size(random);
        o->AddComponent<PolygonCollider2D>()->points = {{0, 0}, {s, 0}, {0, s}};
      }
    }
    for (int i = 0; i < 1024; ++i) points.push_back({x(random), y(random)});
  }

  PlatformEngine engine;
  std::vector<Vector2> points;
};

void OverlapCircle(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Physics2D::OverlapCircle(scene.points[i++ & 1023], 0.1f));
  }
}

void OverlapCircleAll(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  size_t i = 0;
  for (auto _ : state) {
    auto hits = Physics2D::OverlapCircleAll(scene.points[i++ & 1023], 0.1f);
    benchmark::DoNotOptimize(hits.data());
  }
}

// The first query of a frame: every shape is gathered and the grid built again.
void FirstQueryOfAFrame(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  size_t i = 0;
  for (auto _ : state) {
    Physics2D::SyncTransforms();
    benchmark::DoNotOptimize(Physics2D::OverlapCircle(scene.points[i++ & 1023], 0.1f));
  }
}

}  // namespace

BENCHMARK(OverlapCircle)->Arg(1000);
BENCHMARK(OverlapCircleAll)->Arg(1000);
BENCHMARK(FirstQueryOfAFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);
