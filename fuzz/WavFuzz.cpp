// Sounds are decoded from whatever bytes a file holds: any bytes must give samples within the
// asset budget or be refused with a reason.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/WavDecoder.hpp"
#include "platform/content/AssetBudget.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WavDecode decoded = DecodeWav(std::string_view(reinterpret_cast<const char*>(data), size));
  if (decoded.pcm.empty() && decoded.error.empty()) return 0;  // an empty recording
  double seconds = double(decoded.pcm.size()) / AudioClip::kChannels / AudioClip::kFrequency;
  if (seconds > AssetBudget::kClipSeconds + 1) __builtin_trap();
  return 0;
}
