#include "platform/audio/WavDecoder.hpp"

#include <SDL.h>

#include <climits>
#include <cstring>
#include <memory>

#include "platform/audio/AudioClip.hpp"
#include "platform/content/AssetBudget.hpp"

WavDecode DecodeWav(std::string_view bytes) {
  if (bytes.size() > INT_MAX) return {{}, "too large for a sound clip"};
  SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_AudioSpec source{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!in || !SDL_LoadWAV_RW(in, 1, &source, &buffer, &length))
    return {{}, std::string("not a WAV file SDL can read: ") + SDL_GetError()};
  std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> decoded(buffer, &SDL_FreeWAV);
  if (length == 0) return {};  // a recording of no samples
  double frameBytesIn = SDL_AUDIO_BITSIZE(source.format) / 8.0 * source.channels;
  double seconds = frameBytesIn > 0 && source.freq > 0 ? length / frameBytesIn / source.freq : 0;
  if (seconds > AssetBudget::kClipSeconds)
    return {{}, "a sound of " + std::to_string(static_cast<long long>(seconds)) +
                    " s is longer than allowed (" +
                    std::to_string(static_cast<int>(AssetBudget::kClipSeconds)) + " s)"};

  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, source.format, source.channels, source.freq, AUDIO_S16SYS,
                        AudioClip::kChannels, AudioClip::kFrequency) < 0)
    return {{}, std::string("cannot convert its samples: ") + SDL_GetError()};
  size_t room = static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult);
  if (room > INT_MAX) return {{}, "too long for a sound clip"};
  std::vector<Uint8> work(room);
  std::memcpy(work.data(), decoded.get(), length);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(length);
  if (SDL_ConvertAudio(&cvt) < 0)
    return {{}, std::string("cannot convert its samples: ") + SDL_GetError()};

  size_t frameBytes = sizeof(int16_t) * AudioClip::kChannels;
  size_t frames = static_cast<size_t>(cvt.len_cvt) / frameBytes;
  WavDecode out;
  out.pcm.resize(frames * AudioClip::kChannels);
  std::memcpy(out.pcm.data(), work.data(), frames * frameBytes);
  return out;
}
