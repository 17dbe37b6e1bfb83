#pragma once
// The page's output: Web Audio (library.js). Browsers keep it silent until the player first
// touches the page; the page unlocks it on the first tap. One buffer per clip, uploaded once: a
// long clip (the music) a part each frame, synthesised as it goes, so no frame of the page is long.

#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/audio/AudioOutput.hpp"
#include "platform/audio/Synth.hpp"
#include "platform/runtime/Event.hpp"

class Engine;

class WebAudioOutput final : public AudioOutput {
 public:
  explicit WebAudioOutput(Engine& engine);
  ~WebAudioOutput() override;
  WebAudioOutput(const WebAudioOutput&) = delete;
  WebAudioOutput& operator=(const WebAudioOutput&) = delete;

  void Start(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, bool loop, float gain) override;
  void SetGain(VoiceId voice, float gain) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void Stop(VoiceId voice) override;

 private:
  struct Upload {
    std::shared_ptr<const AudioClip> clip;
    std::optional<SynthRenderer> renderer;  // for a described clip
    size_t sent = 0;                        // sample frames
  };
  // Sends up to `frames` more of the oldest upload; true once it is all sent.
  bool SendPart(Upload& upload, size_t frames);
  void EndFrame();

  Engine& engine_;
  // Kept for the page's lifetime: the page holds a buffer made from each.
  std::set<std::shared_ptr<const AudioClip>> clips_;
  std::deque<Upload> uploads_;
  std::vector<int16_t> part_;
  EventToken frameEnded_;
};
