// Synthesised sounds are JSON descriptions rendered at load: any text must give samples or be
// refused with a reason.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/audio/Synth.hpp"
#include "platform/log/Log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Log::SetStderr(false);
  SynthParse parsed = ParseSynth(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
  if (!parsed.description) {
    if (parsed.error.empty()) __builtin_trap();
    return 0;
  }
  double seconds = 0;
  for (const SynthNote& note : parsed.description->notes) seconds += note.seconds;
  if (seconds <= 0.25) Render(*parsed.description);  // longer clips only cost time, not coverage
  return 0;
}
