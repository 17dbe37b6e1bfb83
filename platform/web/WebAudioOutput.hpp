#pragma once
// The page's output: Web Audio (library.js). Browsers keep it silent until the player first
// touches the page; the page unlocks it on the first tap. One buffer per clip, uploaded once.

#include <memory>
#include <set>

#include "platform/audio/AudioOutput.hpp"

class WebAudioOutput final : public AudioOutput {
 public:
  void Start(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, bool loop, float gain) override;
  void SetGain(VoiceId voice, float gain) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void Stop(VoiceId voice) override;

 private:
  // Kept for the page's lifetime: the page holds a buffer made from each.
  std::set<std::shared_ptr<const AudioClip>> clips_;
};
