/*
 * Walks a WAV file's RIFF chunks and checks the described sound against the asset budget.
 * ReadWavLayout records the format fields and a view into the caller's bytes, which must therefore
 * outlive the layout. A missing format or data chunk sets no error; it leaves the fields at their
 * defaults for the decoders to handle.
 */
#include "platform/audio/WavLayout.hpp"

#include "platform/content/AssetBudget.hpp"

// The caller makes sure that `count` bytes exist at `at`. The last byte is taken first: 44 AC
// gives 0xAC44, or 44100.
uint32_t ReadLittleEndian(std::string_view bytes, size_t at, int count) {
  uint32_t v = 0;
  for (int i = count - 1; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
  return v;
}

WavLayout ReadWavLayout(std::string_view bytes) {
  WavLayout layout;
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
    layout.error = "not a WAV file: no RIFF WAVE header";
    return layout;
  }
  for (size_t at = 12; at + 8 <= bytes.size();) {
    std::string_view id = bytes.substr(at, 4);
    size_t size = ReadLittleEndian(bytes, at + 4, 4);
    size_t body = at + 8;
    // Compared by subtraction, which cannot wrap because the loop condition keeps `body` within
    // the file.
    if (size > bytes.size() - body) {  // a truncated last chunk
      size = bytes.size() - body;
      layout.cutSizeAt = at + 4;
    }
    if (id == "fmt " && size >= 16) {
      layout.format = static_cast<int>(ReadLittleEndian(bytes, body, 2));
      layout.channels = static_cast<int>(ReadLittleEndian(bytes, body + 2, 2));
      layout.rate = ReadLittleEndian(bytes, body + 4, 4);
      layout.bits = static_cast<int>(ReadLittleEndian(bytes, body + 14, 2));
      // The extensible form keeps the real format code at offset 24, hence at least 26 bytes.
      if (layout.format == 0xFFFE && size >= 26) layout.format = static_cast<int>(ReadLittleEndian(bytes, body + 24, 2));
    } else if (id == "data") {
      layout.data = bytes.substr(body, size);
    }
    // Chunks are padded to even length: a body of 5 bytes takes 6.
    at = body + size + (size & 1);
  }
  return layout;
}

std::string ClipTooLong(double seconds) {
  if (seconds <= AssetBudget::kClipSeconds) return "";
  return "a sound of " + std::to_string(static_cast<long long>(seconds)) + " s is longer than allowed (" +
         std::to_string(static_cast<int>(AssetBudget::kClipSeconds)) + " s)";
}

std::string WavOverBudget(const WavLayout& layout) {
  if (layout.format == 0) return "";  // no format chunk: the decoder says so
  if (layout.rate < AssetBudget::kClipMinRate || layout.rate > AssetBudget::kClipMaxRate)
    return "a sample rate of " + std::to_string(layout.rate) + " Hz is outside what a sound may use (" +
           std::to_string(AssetBudget::kClipMinRate) + " to " + std::to_string(AssetBudget::kClipMaxRate) + " Hz)";
  bool uncompressed = layout.format == 1 || layout.format == 3;
  // Fewer than 8 bits would make frameBytes 0, a divisor below.
  if (!uncompressed || layout.channels <= 0 || layout.bits < 8) return "";
  double frameBytes = layout.channels * (layout.bits / 8);
  // 16-bit stereo has 4-byte frames, so 176400 bytes at 44100 Hz last 1 s.
  return ClipTooLong(static_cast<double>(layout.data.size()) / frameBytes / layout.rate);
}
