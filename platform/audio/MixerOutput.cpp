/*
 * Turns voice commands into mixer channel operations. Open acquires the device and the first
 * channels; after that Start binds a voice to a channel in channels_, and SetGain, SetPaused and
 * Stop look the voice up there, doing nothing for one that has no channel. busy_ is indexed by
 * channel and changes together with channels_.
 */
#include "platform/audio/MixerOutput.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/log/Log.hpp"

namespace {
constexpr int kFirstChannels = 16;
constexpr int kBufferFrames = 1024;  // about 23 ms at 44.1 kHz
}  // namespace

// On failure each step undoes what came before it, since no MixerOutput exists yet whose
// destructor would do so.
std::unique_ptr<MixerOutput> MixerOutput::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // No format changes allowed: SDL converts for the device, and chunks stay our own samples.
  if (Mix_OpenAudioDevice(AudioClip::kFrequency, AUDIO_S16SYS, AudioClip::kChannels, kBufferFrames,
                          nullptr, 0) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<MixerOutput> output(new MixerOutput());
  // Sized by the count the mixer returns, not the count asked for, so that each index in busy_ is
  // a real channel.
  output->busy_.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), false);
  return output;
}

MixerOutput::~MixerOutput() {
  // Playback stops first because the channels still read the chunks; the samples go last, when
  // chunks_ is destroyed after this body.
  Mix_HaltChannel(-1);
  for (auto& [clip, entry] : chunks_) Mix_FreeChunk(entry.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerOutput::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
  auto it = chunks_.find(clip.get());
  if (it != chunks_.end()) return it->second.chunk;
  // The mixer only reads a quick-loaded chunk's samples and never frees them.
  auto* bytes = reinterpret_cast<Uint8*>(const_cast<int16_t*>(clip->pcm().data()));
  Mix_Chunk* chunk =
      Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(clip->pcm().size() * sizeof(int16_t)));
  // The entry shares ownership of the clip, so its address cannot be reused by another clip while
  // it is a key here.
  if (chunk) chunks_.emplace(clip.get(), Chunk{clip, chunk});
  return chunk;
}

int MixerOutput::FreeChannel() {
  for (size_t i = 0; i < busy_.size(); ++i)
    if (!busy_[i]) return static_cast<int>(i);
  // Doubling keeps old channel numbers valid: with 16 busy the mixer is asked for 32 and channel
  // 16 is returned.
  int first = static_cast<int>(busy_.size());
  busy_.resize(static_cast<size_t>(Mix_AllocateChannels(first * 2)), false);
  return first < static_cast<int>(busy_.size()) ? first : -1;
}

void MixerOutput::Start(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, bool loop,
                        float gain) {
  Mix_Chunk* chunk = ChunkFor(clip);
  int channel = chunk ? FreeChannel() : -1;
  if (channel < 0) return;  // out of memory: the voice keeps its state and is not heard
  // Set before playing, so the first samples already have the right level; a gain of 0.5 gives 64
  // of 128.
  Mix_Volume(channel, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return;
  busy_[static_cast<size_t>(channel)] = true;
  channels_[voice] = channel;
}

void MixerOutput::SetGain(VoiceId voice, float gain) {
  if (auto it = channels_.find(voice); it != channels_.end())
    Mix_Volume(it->second, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
}

void MixerOutput::SetPaused(VoiceId voice, bool paused) {
  auto it = channels_.find(voice);
  if (it == channels_.end()) return;
  if (paused)
    Mix_Pause(it->second);
  else
    Mix_Resume(it->second);
}

void MixerOutput::Stop(VoiceId voice) {
  auto it = channels_.find(voice);
  if (it == channels_.end()) return;
  Mix_HaltChannel(it->second);
  // Only here does a channel become free again; a clip that has played to its end keeps its
  // channel until Stop.
  busy_[static_cast<size_t>(it->second)] = false;
  channels_.erase(it);
}

bool AudioSystem::UseMixer() {
  std::string error;
  std::unique_ptr<MixerOutput> mixer = MixerOutput::Open(error);
  if (!mixer) {
    Log::Warning("No sound: the audio device does not open (" + error +
                 "); the game goes on silent");
    return false;
  }
  UseOutput(std::move(mixer));
  return true;
}
