/*
 * Turns play requests into voices timed by the audio clock and mirrors each change to the output.
 * Starting a voice records its start time and hands the source to the audio system, which then
 * calls Refresh at the end of each frame until no voice is left. Position, end and pause state are
 * worked out from the stored times alone; the output is never asked, so a silent run behaves the
 * same.
 */
#include "platform/audio/AudioSource.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"

namespace {
// The clock is a sum of frame times; an end that falls within this of "now" has come.
constexpr double kClockNoise = 1e-6;
}  // namespace

AudioSystem& AudioSource::audio() const { return Engine::Current().services().Get<AudioSystem>(); }

bool AudioSource::CanPlay(const AudioClip& what) const {
  if (isActiveAndEnabled()) return true;
  Log::Warning("Audio source on '" + name() + "' is not active and enabled: '" + what.name() +
               "' does not play");
  return false;
}

// The product is clamped, not its factors: volume 0.5 with scale 3 gives 1.5, sent as 1. Muting
// only zeroes the gain, so the voice's clock runs on.
float AudioSource::Gain(float scale) const {
  return mute ? 0 : std::clamp(volume * scale, 0.0f, 1.0f);
}

AudioSource::Voice AudioSource::Start(std::shared_ptr<const AudioClip> what, bool loops,
                                      float scale) {
  AudioSystem& system = audio();
  Voice voice{system.NewVoice(), std::move(what), loops, scale, Gain(scale), system.now(), {}};
  system.output().Start(voice.id, voice.clip, voice.loop, voice.gain);
  system.Track(*this);
  return voice;
}

void AudioSource::Play() {
  if (!clip || !CanPlay(*clip)) return;
  // The old main voice must be stopped while its id is still known, since the next line overwrites
  // it. One-shots ring on.
  if (main_) audio().output().Stop(main_->id);
  main_ = Start(clip, loop, 1);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
  if (!oneShot || !CanPlay(*oneShot)) return;
  oneShots_.push_back(Start(std::move(oneShot), false, std::max(volumeScale, 0.0f)));
}

void AudioSource::Pause() {
  if (!main_ && oneShots_.empty()) return;
  AudioSystem& system = audio();
  auto hold = [&](Voice& v) {
    // A voice already held keeps its first pause time; a later one would count the silence as
    // played.
    if (v.pausedAt || Ended(v)) return;
    v.pausedAt = system.now();
    system.output().SetPaused(v.id, true);
  };
  if (main_) hold(*main_);
  for (Voice& v : oneShots_) hold(v);
}

void AudioSource::UnPause() {
  if (!main_ && oneShots_.empty()) return;
  AudioSystem& system = audio();
  auto resume = [&](Voice& v) {
    if (!v.pausedAt) return;
    // Shifting the start hides the pause: started at 10, held at 12, resumed at 15, the start
    // becomes 13 and the position is still 2.
    v.startedAt += system.now() - *v.pausedAt;
    v.pausedAt.reset();
    system.output().SetPaused(v.id, false);
  };
  if (main_) resume(*main_);
  for (Voice& v : oneShots_) resume(v);
}

void AudioSource::Stop() {
  // Disabling a source with no voices therefore never looks up the audio system.
  if (!main_ && oneShots_.empty()) return;
  AudioOutput& output = audio().output();
  if (main_) output.Stop(main_->id);
  for (const Voice& v : oneShots_) output.Stop(v.id);
  main_.reset();
  oneShots_.clear();
}

double AudioSource::Position(const Voice& voice) const {
  return voice.pausedAt.value_or(audio().now()) - voice.startedAt;
}

// A 0.25 s clip has ended at position 0.2499995, so rounding in the clock does not cost it an
// extra frame.
bool AudioSource::Ended(const Voice& voice) const {
  return !voice.loop && Position(voice) >= voice.clip->length() - kClockNoise;
}

bool AudioSource::isPlaying() const { return main_ && !main_->pausedAt && !Ended(*main_); }

std::vector<std::shared_ptr<const AudioClip>> AudioSource::ringingOneShots() const {
  std::vector<std::shared_ptr<const AudioClip>> ringing;
  for (const Voice& voice : oneShots_)
    if (!Ended(voice)) ringing.push_back(voice.clip);
  return ringing;
}

float AudioSource::time() const {
  if (!main_) return 0;
  double position = Position(*main_);
  double length = main_->clip->length();
  // Guards the fmod below, which gives NaN for a zero length.
  if (length <= 0) return 0;
  // With a 2 s clip at position 5, a looping voice reports 1 and a finished one 2.
  return static_cast<float>(main_->loop ? std::fmod(position, length) : std::min(position, length));
}

// Ended voices go first, so no gain is sent for them. After false the system drops the source, and
// the next Start tracks it again.
bool AudioSource::Refresh() {
  AudioOutput& output = audio().output();
  auto ended = [&](const Voice& v) {
    if (!Ended(v)) return false;
    output.Stop(v.id);
    return true;
  };
  if (main_ && ended(*main_)) main_.reset();
  std::erase_if(oneShots_, ended);
  auto follow = [&](Voice& v) {
    float gain = Gain(v.scale);
    if (gain == v.gain) return;
    v.gain = gain;
    output.SetGain(v.id, gain);
  };
  if (main_) follow(*main_);
  for (Voice& v : oneShots_) follow(v);
  return main_ || !oneShots_.empty();
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("mute", &AudioSource::mute)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake);
  t.Method("Play", &AudioSource::Play)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause)
      .Method("Stop", &AudioSource::Stop);
}

REGISTER_COMPONENT(AudioSource)
