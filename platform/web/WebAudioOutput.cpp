#include "platform/web/WebAudioOutput.hpp"

#include <algorithm>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/web/Browser.hpp"

namespace {

// Sample frames sent to the page in one frame: a third of a second of sound, a millisecond or two
// of synthesis. A one-shot no longer than this is sent whole, so it plays when it is started.
constexpr size_t kFramesPerPart = 16384;

double Key(const AudioClip* clip) { return static_cast<double>(reinterpret_cast<uintptr_t>(clip)); }

}  // namespace

WebAudioOutput::WebAudioOutput(Engine& engine) : engine_(engine) {
  frameEnded_ = engine_.frameEnded.Subscribe([this] { EndFrame(); });
}

WebAudioOutput::~WebAudioOutput() { engine_.frameEnded.Unsubscribe(frameEnded_); }

void WebAudioOutput::Start(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, bool loop, float gain) {
  if (clips_.insert(clip).second) {
    riddlet_audio_clip(Key(clip.get()), static_cast<int>(clip->samples()));
    Upload upload{clip, std::nullopt, 0};
    if (const SynthDescription* description = clip->description()) upload.renderer.emplace(*description);
    if (clip->samples() > kFramesPerPart || !SendPart(upload, kFramesPerPart)) uploads_.push_back(std::move(upload));
  }
  riddlet_audio_start(static_cast<double>(voice), Key(clip.get()), loop ? 1 : 0, gain);
}

bool WebAudioOutput::SendPart(Upload& upload, size_t frames) {
  const AudioClip& clip = *upload.clip;
  frames = std::min(frames, clip.samples() - upload.sent);
  const int16_t* pcm = nullptr;
  if (upload.renderer) {
    part_.clear();
    frames = upload.renderer->RenderNext(frames, part_);
    pcm = part_.data();
  } else {
    pcm = clip.pcm().data() + upload.sent * AudioClip::kChannels;
  }
  if (frames > 0) riddlet_audio_fill(Key(&clip), pcm, static_cast<int>(upload.sent), static_cast<int>(frames));
  upload.sent += frames;
  return frames == 0 || upload.sent == clip.samples();
}

void WebAudioOutput::EndFrame() {
  if (!uploads_.empty() && SendPart(uploads_.front(), kFramesPerPart)) uploads_.pop_front();
}

void WebAudioOutput::SetGain(VoiceId voice, float gain) { riddlet_audio_gain(static_cast<double>(voice), gain); }

void WebAudioOutput::SetPaused(VoiceId voice, bool paused) {
  riddlet_audio_pause(static_cast<double>(voice), paused ? 1 : 0);
}

void WebAudioOutput::Stop(VoiceId voice) { riddlet_audio_stop(static_cast<double>(voice)); }

// Web Audio is always there; until the first tap it is only silent.
bool AudioSystem::UseMixer() {
  UseOutput(std::make_unique<WebAudioOutput>(engine_));
  return true;
}
