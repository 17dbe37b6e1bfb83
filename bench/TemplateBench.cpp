// Templates: loading a 200-object level from JSON against instantiating the loaded one. A level
// starts by instantiating a cached template, so instantiating should cost at most a fifth of
// loading.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/content/Instantiate.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/services/PlatformServices.hpp"

namespace {

// Has one field of each kind a level may hold: numbers, text, a vector, a colour, a reference, a
// list of references and an event, so both benchmarks pay for each.
class BenchItem : public Behaviour {
 public:
  int value = 0;
  float speed = 0;
  std::string label;
  Vector3 offset;
  Color tint;
  Ref<GameObject> target;
  std::vector<Ref<BenchItem>> neighbours;
  AuthoredEvent onTap;
  // These names are the keys LevelJson writes for the component; rename a field in both places.
  static void Reflect(TypeBuilder<BenchItem>& t) {
    t.Field("value", &BenchItem::value)
        .Field("speed", &BenchItem::speed)
        .Field("label", &BenchItem::label)
        .Field("offset", &BenchItem::offset)
        .Field("tint", &BenchItem::tint)
        .Field("target", &BenchItem::target)
        .Field("neighbours", &BenchItem::neighbours)
        .Field("onTap", &BenchItem::onTap);
  }
};

constexpr int kGroups = 20;
constexpr int kItemsPerGroup = 9;  // 20 groups + 180 items = 200 objects under the root

std::string LevelJson() {
  using nlohmann::json;
  json groups = json::array();
  for (int g = 0; g < kGroups; ++g) {
    json items = json::array();
    std::string group = "group " + std::to_string(g);
    for (int i = 0; i < kItemsPerGroup; ++i) {
      // The next item in the same group, wrapping at the end: in group 3, item 8 points to "group
      // 3/item 0".
      std::string next = group + "/item " + std::to_string((i + 1) % kItemsPerGroup);
      // Each item refers to its own group, its neighbour and the first item of group 0, so
      // references run up, sideways and across groups.
      items.push_back(
          {{"name", "item " + std::to_string(i)},
           {"transform", {{"position", {i, g, 0}}, {"scale", {1, 1, 1}}}},
           {"components",
            {{{"type", "BenchItem"},
              {"value", i},
              {"speed", 0.5},
              {"label", "item"},
              {"offset", {i, 0, 0}},
              {"tint", "#ff8000"},
              {"target", group},
              {"neighbours", {next, "group 0/item 0"}},
              {"onTap", {{{"target", group}, {"call", "SetActive"}, {"args", {false}}}}}}}}});
    }
    groups.push_back({{"name", group}, {"children", items}});
  }
  return json{{"name", "Bench"}, {"children", groups}}.dump(2);
}

class TemplateBench : public benchmark::Fixture {
 public:
  void SetUp(const benchmark::State&) override {
    std::string folder = (std::filesystem::temp_directory_path() / "riddlet-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the string holds the real folder name afterwards.
    if (!mkdtemp(folder.data())) throw std::runtime_error("cannot make a folder for the level");
    root_ = folder;
    // The stream is a temporary, closed at the end of this statement, so the level is on disk
    // before a benchmark reads it.
    std::ofstream(root_ / "Level.json") << LevelJson();
  }
  void TearDown(const benchmark::State&) override { std::filesystem::remove_all(root_); }

 protected:
  std::filesystem::path root_;
};

BENCHMARK_DEFINE_F(TemplateBench, LoadFromJson)(benchmark::State& state) {
  for (auto _ : state) {
    ContentLibrary library(root_);  // a fresh cache: every load reads and parses
    benchmark::DoNotOptimize(library.Load<Template>("Level"));
  }
}

BENCHMARK_DEFINE_F(TemplateBench, InstantiateLoaded)(benchmark::State& state) {
  EngineSettings settings;
  settings.contentRoot = root_;
  PlatformEngine engine(settings);
  // Loaded once, before the loop, so reading and parsing stay out of the measured time.
  auto level = engine.content().Load<Template>("Level");
  for (auto _ : state) {
    GameObject* copy = Instantiate(*level);
    // Clearing up runs with the clock stopped: each pass destroys its copy and ends the frame, so
    // that copies do not pile up in the world and only Instantiate is timed.
    state.PauseTiming();
    Destroy(copy);
    engine.world().EndFrame();
    state.ResumeTiming();
  }
}

BENCHMARK_REGISTER_F(TemplateBench, LoadFromJson)->Unit(benchmark::kMicrosecond);
BENCHMARK_REGISTER_F(TemplateBench, InstantiateLoaded)->Unit(benchmark::kMicrosecond);

}  // namespace

// The level's JSON gives "BenchItem" as the type of its components, so the two names have to
// agree.
REGISTER_COMPONENT(BenchItem)
