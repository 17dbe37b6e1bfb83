#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/log/Log.hpp"

// Log lines on the console would only break up the report; RIDDLET_BENCH_LOG shows them.
int main(int argc, char** argv) {
  Log::SetStderr(std::getenv("RIDDLET_BENCH_LOG") != nullptr);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
