// Our own WAV reader, for the page, which has no SDL: integer PCM (8 to 32 bits) and 32-bit float,
// any rate and channel count, turned into the clip format (stereo at AudioClip::kFrequency,
// resampled linearly; 16-bit samples at that rate stay exact). Other encodings are refused.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/WavDecoder.hpp"
#include "platform/audio/WavLayout.hpp"

namespace {

// One sample on the 16-bit scale.
int Sample(std::string_view data, size_t at, int bits, bool isFloat) {
  if (isFloat) {
    uint32_t raw = ReadLittleEndian(data, at, 4);
    float f = 0;
    std::memcpy(&f, &raw, 4);
    // NaN and infinities become silence, as they have no integer value; 1.0 scales to 32768 and is
    // clamped to 32767.
    return std::isfinite(f) ? static_cast<int>(std::lround(std::clamp(f * 32768.0f, -32768.0f, 32767.0f))) : 0;
  }
  // 8-bit WAV samples are unsigned around 128: 128 gives 0, 0 gives -32768 and 255 gives 32512.
  if (bits == 8) return (static_cast<int>(static_cast<uint8_t>(data[at])) - 128) * 256;
  // Moving the sample to the top of the word puts its sign bit in bit 31, so the signed shift
  // below keeps the sign and the upper 16 bits. In 24 bits, 0xFF8000 becomes 0xFF800000 and then
  // -128.
  uint32_t raw = ReadLittleEndian(data, at, bits / 8) << (32 - bits);
  return static_cast<int32_t>(raw) >> 16;
}

}  // namespace

WavDecode DecodePcmWav(std::string_view bytes) {
  WavLayout layout = ReadWavLayout(bytes);
  if (!layout.error.empty()) return {{}, layout.error};
  const int format = layout.format, channels = layout.channels, bits = layout.bits;
  const uint32_t rate = layout.rate;
  std::string_view data = layout.data;
  bool isFloat = format == 3 && bits == 32;
  bool isPcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  if (!isFloat && !isPcm)
    return {{}, "not a WAV file this build reads: only integer PCM and 32-bit float (format " +
                    std::to_string(format) + ", " + std::to_string(bits) + " bits)"};
  // Checked before frameBytes is computed, which would be 0 and then a divisor.
  if (channels <= 0) return {{}, "not a readable WAV file: no channels"};
  // Also guarantees a nonzero rate for the divisions below.
  if (std::string over = WavOverBudget(layout); !over.empty()) return {{}, over};
  size_t frameBytes = static_cast<size_t>(channels) * static_cast<size_t>(bits / 8);
  size_t frames = data.size() / frameBytes;
  auto at = [&](size_t frame, int channel) {
    // A mono source feeds both output sides from its one channel; channels past the second are not
    // read.
    return Sample(data, frame * frameBytes + static_cast<size_t>(std::min(channel, channels - 1)) * (bits / 8), bits,
                  isFloat);
  };
  size_t outFrames = frames == 0 ? 0 : static_cast<size_t>(static_cast<double>(frames) * AudioClip::kFrequency / rate);
  WavDecode out;
  out.pcm.reserve(outFrames * AudioClip::kChannels);
  for (size_t i = 0; i < outFrames; ++i) {
    // Position in the source: at half the clip rate, output frame 3 lies at 1.5, an even blend of
    // frames 1 and 2. At equal rates the weight is 0.
    double source = static_cast<double>(i) * rate / AudioClip::kFrequency;
    // Past the end the last frame is repeated. The loop runs only when frames is above 0, so
    // frames - 1 cannot wrap.
    size_t first = std::min(static_cast<size_t>(source), frames - 1), second = std::min(first + 1, frames - 1);
    float weight = static_cast<float>(source - static_cast<double>(first));
    for (int c = 0; c < AudioClip::kChannels; ++c) {
      float v = static_cast<float>(at(first, c)) * (1 - weight) + static_cast<float>(at(second, c)) * weight;
      out.pcm.push_back(static_cast<int16_t>(std::lround(std::clamp(v, -32768.0f, 32767.0f))));
    }
  }
  return out;
}
