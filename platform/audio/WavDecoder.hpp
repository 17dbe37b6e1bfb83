#pragma once
// WAV files converted to the clip format of AudioClip.hpp: natively in any encoding SDL reads (8 to
// 32-bit PCM, float, ADPCM, ...), in the page (which has no SDL) through our own reader of integer
// PCM and float (DecodePcmWav).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct WavDecode {
  std::vector<int16_t> pcm;
  std::string error;  // set when the bytes are not a readable WAV file
};

WavDecode DecodeWav(std::string_view bytes);
// Integer PCM of 8 to 32 bits and 32-bit float only; other encodings are refused with the reason.
WavDecode DecodePcmWav(std::string_view bytes);
