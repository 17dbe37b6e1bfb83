/*
 * Decodes a WAV file through SDL into clip samples. Declared sizes and length are checked before
 * SDL loads anything, then SDL decodes to the file's own format, and a second pass converts that
 * to the clip's format, channels and rate. Each failure returns a reason with no samples; a sound
 * of no samples returns neither.
 */
#include "platform/audio/WavDecoder.hpp"

#include <SDL.h>

#include <climits>
#include <cstring>
#include <memory>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/WavLayout.hpp"

namespace {

// SDL allocates the size a chunk declares before it reads it: a file cut short gets the size it
// really has, in a copy, as SDL would read it in the end anyway.
std::string WithCutChunk(std::string_view bytes, size_t sizeAt) {
  std::string copy(bytes);
  auto put = [&](size_t at, size_t value) {
    for (int i = 0; i < 4; ++i) copy[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  // A chunk's size counts the bytes after its size field: with 100 bytes and the field at 40, it
  // becomes 56, and the RIFF size 92.
  put(sizeAt, bytes.size() - sizeAt - 4);
  put(4, bytes.size() - 8);  // the RIFF chunk itself
  return copy;
}

}  // namespace

WavDecode DecodeWav(std::string_view bytes) {
  // SDL takes the size as an int.
  if (bytes.size() > INT_MAX) return {{}, "too large for a sound clip"};
  WavLayout layout = ReadWavLayout(bytes);
  if (!layout.error.empty()) return {{}, layout.error};
  if (std::string over = WavOverBudget(layout); !over.empty()) return {{}, over};
  std::string cut;
  // `bytes` now views `cut`, which is declared outside the branch so that it outlives the reading.
  if (layout.cutSizeAt != std::string_view::npos) bytes = cut = WithCutChunk(bytes, layout.cutSizeAt);
  SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_AudioSpec source{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The 1 makes SDL close the stream, on failure too.
  if (!in || !SDL_LoadWAV_RW(in, 1, &source, &buffer, &length))
    return {{}, std::string("not a WAV file SDL can read: ") + SDL_GetError()};
  std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> decoded(buffer, &SDL_FreeWAV);
  if (length == 0) return {};  // a recording of no samples
  double frameBytesIn = SDL_AUDIO_BITSIZE(source.format) / 8.0 * source.channels;
  double seconds = frameBytesIn > 0 && source.freq > 0 ? length / frameBytesIn / source.freq : 0;
  // Repeated on the decoded length, as WavOverBudget cannot measure compressed data.
  if (std::string over = ClipTooLong(seconds); !over.empty()) return {{}, over};

  SDL_AudioCVT cvt;
  // Only a negative result is a failure; 0 means the samples already have the clip's format.
  if (SDL_BuildAudioCVT(&cvt, source.format, source.channels, source.freq, AUDIO_S16SYS,
                        AudioClip::kChannels, AudioClip::kFrequency) < 0)
    return {{}, std::string("cannot convert its samples: ") + SDL_GetError()};
  // SDL converts in place, so the buffer must hold the largest intermediate result, len_mult times
  // the input.
  size_t room = static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult);
  if (room > INT_MAX) return {{}, "too long for a sound clip"};
  std::vector<Uint8> work(room);
  std::memcpy(work.data(), decoded.get(), length);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(length);
  if (SDL_ConvertAudio(&cvt) < 0)
    return {{}, std::string("cannot convert its samples: ") + SDL_GetError()};

  size_t frameBytes = sizeof(int16_t) * AudioClip::kChannels;
  // len_cvt is the converted size in bytes; an incomplete last frame is dropped.
  size_t frames = static_cast<size_t>(cvt.len_cvt) / frameBytes;
  if (frames == 0) return {};
  WavDecode out;
  out.pcm.resize(frames * AudioClip::kChannels);
  std::memcpy(out.pcm.data(), work.data(), frames * frameBytes);
  return out;
}
