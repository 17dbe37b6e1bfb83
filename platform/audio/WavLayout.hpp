#pragma once
// Where a WAV file's format and samples are, read from its RIFF chunks without trusting a declared
// size: a file may declare gigabytes in a few bytes. Both decoders (WavDecoder.hpp) start here.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct WavLayout {
  int format = 0;  // 1 integer PCM, 3 float, others compressed (the extensible form unwrapped)
  int channels = 0;
  int bits = 0;
  uint32_t rate = 0;
  std::string_view data;  // the samples, cut at the end of the file
  // The size field of the chunk that runs past the end of the file; npos when none does.
  size_t cutSizeAt = std::string_view::npos;
  std::string error;  // set when the bytes are no RIFF WAVE file
};

WavLayout ReadWavLayout(std::string_view bytes);
// `count` bytes from `at` as a little-endian number.
uint32_t ReadLittleEndian(std::string_view bytes, size_t at, int count);

// Empty when a sound of this format fits the budget (AssetBudget.hpp); else why not. The length
// is known ahead for uncompressed samples only; every decoded sound is checked with ClipTooLong.
std::string WavOverBudget(const WavLayout& layout);
std::string ClipTooLong(double seconds);
