// Sounds are decoded from whatever bytes a file holds, natively through SDL and in the page by our
// own reader: any bytes must give samples within the asset budget or be refused with a reason.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/WavDecoder.hpp"
#include "platform/content/AssetBudget.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (WavDecode decoded : {DecodeWav(bytes), DecodePcmWav(bytes)}) {
    if (!decoded.error.empty()) {
      if (!decoded.pcm.empty()) __builtin_trap();  // refused, yet samples came with it
      continue;
    }
    double seconds = double(decoded.pcm.size()) / AudioClip::kChannels / AudioClip::kFrequency;
    if (seconds > AssetBudget::kClipSeconds + 1) __builtin_trap();
  }
  return 0;
}
