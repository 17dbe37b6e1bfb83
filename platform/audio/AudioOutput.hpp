#pragma once
// Where voices are heard. The audio system keeps the state of every voice (what plays, since when,
// how loud, paused or not); an output only mirrors it: SDL2_mixer in the window, nothing headless.

#include <cstdint>
#include <memory>

class AudioClip;

using VoiceId = uint64_t;

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // From the clip's start; a looping voice plays until it is stopped. `gain` is 0..1.
  virtual void Start(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, bool loop,
                     float gain) = 0;
  virtual void SetGain(VoiceId voice, float gain) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  // Also called for a voice that has run to its end.
  virtual void Stop(VoiceId voice) = 0;
};
