#include "platform/audio/AudioSystem.hpp"

#include <algorithm>

#include "platform/audio/AudioSource.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"

namespace {

// Headless: the voices keep their state and nobody hears them.
class SilentOutput final : public AudioOutput {
 public:
  void Start(VoiceId, const std::shared_ptr<const AudioClip>&, bool, float) override {}
  void SetGain(VoiceId, float) override {}
  void SetPaused(VoiceId, bool) override {}
  void Stop(VoiceId) override {}
};

}  // namespace

AudioSystem::AudioSystem(Engine& engine)
    : engine_(engine), output_(std::make_unique<SilentOutput>()) {
  // After the frame's scripts changed volumes and started or stopped sounds.
  frameEnded_ = engine_.frameEnded.Subscribe([this] { EndFrame(); });
}

AudioSystem::~AudioSystem() { engine_.frameEnded.Unsubscribe(frameEnded_); }

void AudioSystem::UseOutput(std::unique_ptr<AudioOutput> output) { output_ = std::move(output); }

double AudioSystem::now() const { return engine_.time().realtimeSinceStartup(); }

void AudioSystem::Track(AudioSource& source) {
  if (source.tracked_) return;
  source.tracked_ = true;
  sounding_.emplace_back(&source);
}

void AudioSystem::EndFrame() {
  std::erase_if(sounding_, [](const Ref<AudioSource>& source) {
    if (!source) return true;  // stopped when it went away
    if (source->Refresh()) return false;
    source->tracked_ = false;
    return true;
  });
}
