#pragma once
// The window's output: SDL2_mixer on the default audio device, opened in the clip format so that
// clips play from their own memory. One mixer channel per playing voice.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioOutput.hpp"

struct Mix_Chunk;

class MixerOutput final : public AudioOutput {
 public:
  // Null, with the reason, when no audio device opens.
  static std::unique_ptr<MixerOutput> Open(std::string& error);
  ~MixerOutput() override;
  MixerOutput(const MixerOutput&) = delete;
  MixerOutput& operator=(const MixerOutput&) = delete;

  void Start(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, bool loop,
             float gain) override;
  void SetGain(VoiceId voice, float gain) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void Stop(VoiceId voice) override;

 private:
  MixerOutput() = default;
  Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
  int FreeChannel();

  struct Chunk {
    std::shared_ptr<const AudioClip> clip;  // owns the samples the chunk points at
    Mix_Chunk* chunk;
  };
  std::map<const AudioClip*, Chunk> chunks_;
  std::map<VoiceId, int> channels_;
  // Channels are handed out here rather than by the mixer, so that a channel is never reused
  // while a voice of ours still owns it.
  std::vector<bool> busy_;
};
