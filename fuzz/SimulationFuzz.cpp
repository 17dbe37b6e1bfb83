// The simulation file is outside input: anything must give settings, never a crash.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/log/Log.hpp"
#include "platform/sdk/Simulation.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Log::SetStderr(false);
  Simulation sim = ParseSimulation(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
  if (sim.mediation.loadSeconds < 0 || sim.firebase.fetchSeconds < 0) __builtin_trap();
  return 0;
}
