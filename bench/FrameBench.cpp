// The frame loop: what 10,000 components cost per frame, with and without an Update.

#include <benchmark/benchmark.h>

#include "platform/engine/Engine.hpp"
#include "platform/services/PlatformServices.hpp"

namespace {

class Ticking : public Behaviour {
 public:
  long ticks = 0;

 protected:
  void Update() override { ++ticks; }
};

class Idle : public Behaviour {};

template <typename C>
void ComponentsPerFrame(benchmark::State& state) {
  PlatformEngine engine;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) GameObject::Create("o")->AddComponent<C>();
  engine.StepFrames(2);  // Start, and idle components leave the loop
  for (auto _ : state) engine.Step();
  state.counters["ns_per_component"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void EmptyFrame(benchmark::State& state) {
  PlatformEngine engine;
  for (auto _ : state) engine.Step();
}

}  // namespace

BENCHMARK(EmptyFrame);
BENCHMARK(ComponentsPerFrame<Ticking>)->Arg(10000);
BENCHMARK(ComponentsPerFrame<Idle>)->Arg(10000);
