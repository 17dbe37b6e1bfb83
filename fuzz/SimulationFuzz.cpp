// The simulation file is outside input: anything must give settings within their ranges (the
// services' waits, the adverts' modes), never a crash.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/log/Log.hpp"
#include "platform/sdk/Simulation.hpp"

namespace {

bool Seconds(double s) { return s >= 0 && s <= 86400; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Log::SetStderr(false);
  Simulation sim = ParseSimulation(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
  const auto& m = sim.mediation;
  for (double s : {m.initSeconds, m.loadSeconds, m.adSeconds, sim.appOpen.loadSeconds, sim.firebase.fetchSeconds})
    if (!Seconds(s)) __builtin_trap();
  if (m.revenue < 0) __builtin_trap();
  for (const std::string& tier : sim.appOpen.tiers)
    if (tier != "fill" && tier != "fail" && tier != "showError") __builtin_trap();
  if (m.viewer != "watch" && m.viewer != "close" && m.viewer != "click" && m.viewer != "wait") __builtin_trap();
  return 0;
}
