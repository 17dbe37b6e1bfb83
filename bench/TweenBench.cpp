// Tweens: what running float tweens cost per frame, next to the same easing over plain arrays
// and to tweeny on the same tweens (goal: at most twice the plain loop at every size, and at 1M
// at most 1.5 times the cost at 10k), and that starting a tween allocates nothing once the pool
// has grown.

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <cmath>
#include <vector>

#include "bench/AllocationCount.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/services/PlatformServices.hpp"
#include "platform/tween/Tweens.hpp"
#include "platform/ui/TweenShortcuts.hpp"

namespace {

// Reports the time per item: per tween per frame, or per start.
benchmark::Counter TimePer(double items) {
  return benchmark::Counter(
      items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// range(0): tweens; range(1): 1 when each has a target object, checked every frame.
void RunningFloatTweens(benchmark::State& state) {
  PlatformEngine engine;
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

// The reference: each float tween as a start, an end and a clock in plain arrays, looping yoyo
// with the same OutQuad curve, inlined.
void PlainArrayTweens(benchmark::State& state) {
  const auto count = static_cast<size_t>(state.range(0));
  std::vector<float> values(count), from(count, 0), to(count, 1);
  std::vector<double> elapsed(count, 0);
  const double duration = 2, dt = 1.0 / 60;
  for (auto _ : state) {
    for (size_t i = 0; i < count; ++i) {
      double loops = (elapsed[i] += dt) / duration;
      double whole = std::floor(loops);
      float u = static_cast<float>(loops - whole);
      if (static_cast<int64_t>(whole) & 1) u = 1 - u;
      values[i] = from[i] + (to[i] - from[i]) * EaseValue(Ease::OutQuad, u);
    }
    benchmark::DoNotOptimize(values.data());
  }
  state.counters["ns_per_tween"] = TimePer(static_cast<double>(count));
}

// The reference library: tweeny's float tweens with its quadratic-out easing, stepped a frame
// in milliseconds, turned round at each end.
void TweenyTweens(benchmark::State& state) {
  const auto count = static_cast<size_t>(state.range(0));
  std::vector<tweeny::tween<float>> tweens;
  tweens.reserve(count);
  for (size_t i = 0; i < count; ++i)
    tweens.push_back(tweeny::from(0.0f).to(1.0f).during(2000).via(tweeny::easing::quadraticOut));
  float sum = 0;
  for (auto _ : state) {
    for (auto& t : tweens) {
      sum += t.step(16);
      if (t.progress() >= 1) t.backward();
      else if (t.progress() <= 0) t.forward();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["ns_per_tween"] = TimePer(static_cast<double>(count));
}

// range(0): 0 starts float tweens by pointer, 1 scale tweens of a transform.
void StartTweens(benchmark::State& state) {
  PlatformEngine engine;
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

BENCHMARK(RunningFloatTweens)
    ->Args({10000, 0})
    ->Args({65536, 0})
    ->Args({262144, 0})
    ->Args({1048576, 0})
    ->Args({10000, 1});
BENCHMARK(PlainArrayTweens)->Arg(10000)->Arg(65536)->Arg(262144)->Arg(1048576);
BENCHMARK(TweenyTweens)->Arg(10000)->Arg(65536);
BENCHMARK(StartTweens)->Arg(0)->Arg(1);
