// Tweens: what 10,000 running float tweens cost per frame (at most 30 ns a tween), and that
// starting a tween allocates nothing once the pool has grown.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCount.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/tween/TweenShortcuts.hpp"
#include "platform/tween/Tweens.hpp"

namespace {

// Reports the time per item: per tween per frame, or per start.
benchmark::Counter TimePer(double items) {
  return benchmark::Counter(
      items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// range(0): tweens; range(1): 1 when each has a target object, checked every frame.
void RunningFloatTweens(benchmark::State& state) {
  Engine engine;
  const auto count = static_cast<size_t>(state.range(0));
  const bool targeted = state.range(1) != 0;
  std::vector<float> values(count);
  for (size_t i = 0; i < count; ++i) {
    auto tween = Tweens::To(&values[i], 1, 2).SetLoops(-1, LoopType::Yoyo);
    if (targeted) tween.SetTarget(GameObject::Create("target"));
  }
  engine.Step();  // their start values are read
  for (auto _ : state) engine.Step();
  benchmark::DoNotOptimize(values.data());
  state.counters["ns_per_tween"] = TimePer(static_cast<double>(count));
}

// range(0): 0 starts float tweens by pointer, 1 scale tweens of a transform.
void StartTweens(benchmark::State& state) {
  Engine engine;
  constexpr int kBatch = 1000;
  const bool shortcut = state.range(0) != 0;
  std::vector<float> values(kBatch);
  Transform& transform = GameObject::Create("scaled")->transform();
  auto startBatch = [&] {
    for (int i = 0; i < kBatch; ++i) {
      auto tween = shortcut ? Tweens::Scale(transform, 2, 1) : Tweens::To(&values[i], 1, 1);
      tween.SetEase(Ease::OutBack).SetDelay(0.1f).SetId("bench").OnComplete([i] {
        benchmark::DoNotOptimize(i);
      });
    }
  };
  auto endBatch = [&] {
    Tweens::Kill("bench");
    engine.Step();  // the killed records go back to the pool
  };
  startBatch();  // warm-up: the pool, the lists and the free list grow to a batch
  endBatch();

  uint64_t allocations = 0, starts = 0;
  for (auto _ : state) {
    uint64_t before = AllocationCount();
    startBatch();
    allocations += AllocationCount() - before;
    starts += kBatch;
    state.PauseTiming();
    endBatch();
    state.ResumeTiming();
  }
  state.counters["allocs_per_start"] =
      static_cast<double>(allocations) / static_cast<double>(starts);
  state.counters["ns_per_start"] = TimePer(kBatch);
}

}  // namespace

BENCHMARK(RunningFloatTweens)->Args({10000, 0})->Args({10000, 1});
BENCHMARK(StartTweens)->Arg(0)->Arg(1);
