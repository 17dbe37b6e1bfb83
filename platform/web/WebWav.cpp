// WAV files in the page: our own reader, as there is no SDL here.
#include "platform/audio/WavDecoder.hpp"

WavDecode DecodeWav(std::string_view bytes) { return DecodePcmWav(bytes); }
