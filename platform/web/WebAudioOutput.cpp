/*
 * Forwards voice commands to the page's Web Audio functions; UseMixer installs it as the audio
 * system's output.
 */
#include "platform/web/WebAudioOutput.hpp"

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/web/Browser.hpp"

void WebAudioOutput::Start(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, bool loop, float gain) {
  // The clip's address is its key on the page. Holding the clip stops a later one from getting the
  // same address and playing the old buffer; the set keeps one entry however often it starts.
  clips_.insert(clip);
  riddlet_audio_start(static_cast<double>(voice), static_cast<double>(reinterpret_cast<uintptr_t>(clip.get())),
                      clip->pcm().data(), static_cast<int>(clip->samples()), loop ? 1 : 0, gain);
}

void WebAudioOutput::SetGain(VoiceId voice, float gain) { riddlet_audio_gain(static_cast<double>(voice), gain); }

void WebAudioOutput::SetPaused(VoiceId voice, bool paused) {
  riddlet_audio_pause(static_cast<double>(voice), paused ? 1 : 0);
}

void WebAudioOutput::Stop(VoiceId voice) { riddlet_audio_stop(static_cast<double>(voice)); }

// Web Audio is always there; until the first tap it is only silent.
bool AudioSystem::UseMixer() {
  UseOutput(std::make_unique<WebAudioOutput>());
  return true;
}
