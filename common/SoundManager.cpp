/*
 * Plays effects through one audio source and background music through another, both added to the
 * manager's own object when missing. Set-up applies the stored mute switches, then starts the
 * table's background clip; a music change while a track plays goes through a fade whose completion
 * starts the next clip. Each source has its own fade record, so stopping the effects leaves a
 * music fade alone. The mute setters write to both the store and the live source, which keeps the
 * two in step.
 */
#include "common/SoundManager.hpp"

#include <utility>

#include "platform/content/Reflect.hpp"
#include "platform/content/Resources.hpp"
#include "platform/store/Prefs.hpp"
#include "platform/tween/Tweens.hpp"

namespace Zevra::Common {

std::shared_ptr<const SoundTable> SoundManager::SoundTable() {
  if (!_soundTable) _soundTable = Resources::Load<Zevra::Common::SoundTable>(soundTablePath);
  return _soundTable;
}

void SoundManager::SetSoundTable(std::shared_ptr<const Zevra::Common::SoundTable> table) {
  _soundTable = std::move(table);
}

bool SoundManager::IsMuteSound() const { return Prefs::GetInt(muteSoundKey) == 1; }

void SoundManager::SetIsMuteSound(bool mute) {
  if (speaker) speaker->mute = mute;
  Prefs::SetInt(muteSoundKey, mute ? 1 : 0);
}

bool SoundManager::IsMuteMusic() const { return Prefs::GetInt(muteMusicKey) == 1; }

void SoundManager::SetIsMuteMusic(bool mute) {
  if (music) music->mute = mute;
  Prefs::SetInt(muteMusicKey, mute ? 1 : 0);
}

void SoundManager::Awake() { SetUp(); }

void SoundManager::Init() { SetUp(); }

void SoundManager::SetUp() {
  // Set-up runs from Awake and again on each Init, so a source is added only when there is none; a
  // second run reuses the first pair instead of stacking more on the object.
  if (!speaker) speaker = gameObject().AddComponent<AudioSource>();
  if (!music) music = gameObject().AddComponent<AudioSource>();
  speaker->mute = IsMuteSound();
  music->mute = IsMuteMusic();
  music->volume = musicVolume;
  music->loop = true;
  // Comes last so that the track starts with its mute, volume and loop settings in place. If a
  // track is already playing, it fades out and the table's track starts from there.
  PlayMusic();
}

void SoundManager::PlayMusic(Clip clip) {
  if (!music) return;
  if (music->isPlaying()) {
    // The clip is swapped in the completion, once the old track has faded and stopped; swapping it
    // here would cut the old track off.
    StopMusic([source = music, clip = std::move(clip)] {
      source->clip = clip;
      source->Play();
    });
    return;
  }
  // A fade still running would stop the new track at its end.
  CancelFade(*music, musicFade_);
  music->clip = std::move(clip);
  music->Play();
}

void SoundManager::PlayMusic() {
  if (auto table = SoundTable()) PlayMusic(table->bg);
}

void SoundManager::StopMusic() { StopMusic(nullptr); }

void SoundManager::StopMusic(std::function<void()> completion) {
  if (music) FadeOut(*music, musicFade_, std::move(completion));
}

void SoundManager::StopSound() {
  if (speaker) FadeOut(*speaker, speakerFade_, nullptr);
}

void SoundManager::PlayOneShot(Clip clip) {
  if (speaker) speaker->PlayOneShot(std::move(clip));
}

void SoundManager::SetVolume(float value) {
  if (speaker) speaker->volume = value;
}

void SoundManager::FadeOut(AudioSource& source, Fade& fade, std::function<void()> completion) {
  // A fade over a running one takes its place but gives back the volume from before the first,
  // so repeated stops never leave the source quieter. The newer completion is the one that runs.
  if (fade.tween.IsActive())
    fade.tween.Kill();
  else
    fade.defaultVolume = source.volume;
  // With a volume of 0.5, a second stop that arrives when the fade has reached 0.2 still restores
  // 0.5.
  float restore = fade.defaultVolume;
  AudioSource* target = &source;  // the tween ends without a call once the source is destroyed
  fade.tween = Tweens::To([target] { return target->volume; },
                          [target](float v) { target->volume = v; }, 0.0f, fadeDuration)
                   .SetTarget(target)
                   .OnComplete([target, restore, done = std::move(completion)] {
                     target->Stop();
                     target->volume = restore;
                     // Comes after the stop and the restored volume, so a track started here is
                     // neither stopped by the old fade nor left silent.
                     if (done) done();
                   });
}

void SoundManager::CancelFade(AudioSource& source, Fade& fade) {
  if (!fade.tween.IsActive()) return;
  fade.tween.Kill();
  // Killing the tween leaves the volume wherever the fade had brought it, so it is put back by
  // hand.
  source.volume = fade.defaultVolume;
}

void SoundManager::Reflect(TypeBuilder<SoundManager>& t) {
  t.Field("speaker", &SoundManager::speaker)
      .Field("music", &SoundManager::music)
      .Field("_soundTable", &SoundManager::_soundTable);
  t.Method("Init", &SoundManager::Init)
      .Method("StopSound", &SoundManager::StopSound)
      .Method("SetVolume", &SoundManager::SetVolume);
}

void SoundEx::Play(std::shared_ptr<const AudioClip> clip, float volume) {
  SoundManager* manager = SoundManager::Instance();
  manager->SetVolume(volume);
  manager->PlayOneShot(std::move(clip));
}

}  // namespace Zevra::Common

using Zevra::Common::SoundManager;
REGISTER_COMPONENT(SoundManager)
