#pragma once
// WAV files in any encoding SDL reads (8 to 32-bit PCM, float, ADPCM, ...), converted to the clip
// format of AudioClip.hpp.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct WavDecode {
  std::vector<int16_t> pcm;
  std::string error;  // set when the bytes are not a readable WAV file
};

WavDecode DecodeWav(std::string_view bytes);
