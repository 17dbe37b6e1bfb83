#pragma once
// The game's sound: one source for overlapping effects, one for the looping background music,
// fade-outs on either, and the player's persisted mute switches. Effects are played through
// SoundEx::Play.

#include <functional>
#include <memory>
#include <string_view>

#include "common/Singleton.hpp"
#include "common/SoundTable.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/tween/Tween.hpp"

template <typename T>
class TypeBuilder;

namespace Zevra::Common {

class SoundManager : public Singleton<SoundManager> {
 public:
  using Clip = std::shared_ptr<const AudioClip>;
  // Persisted as 1 (muted) or 0; absent on a fresh install, which reads as on.
  static constexpr std::string_view muteSoundKey = "sound";
  static constexpr std::string_view muteMusicKey = "music";
  static constexpr std::string_view soundTablePath = "Sound Table";
  static constexpr float musicVolume = 0.5f;
  static constexpr float fadeDuration = 0.5f;

  Ref<AudioSource> speaker;  // added at set-up when not authored
  Ref<AudioSource> music;    // the same
  std::shared_ptr<const Zevra::Common::SoundTable> _soundTable;

  // Loaded from "Sound Table" on first use; null (after an error line) when it is missing.
  std::shared_ptr<const Zevra::Common::SoundTable> SoundTable();
  void SetSoundTable(std::shared_ptr<const Zevra::Common::SoundTable> table);

  bool IsMuteSound() const;
  void SetIsMuteSound(bool mute);
  bool IsMuteMusic() const;
  void SetIsMuteMusic(bool mute);

  // Runs the set-up again: sources, mute switches, music settings, then the background track.
  void Init();
  // A playing track fades out first, then the clip starts.
  void PlayMusic(Clip clip);
  void PlayMusic();
  void StopMusic();
  void StopMusic(std::function<void()> completion);
  // Fades out and stops every effect still ringing.
  void StopSound();
  void PlayOneShot(Clip clip);
  void SetVolume(float value);

  static void Reflect(TypeBuilder<SoundManager>& t);

 protected:
  void Awake() override;

 private:
  // A fade-out in progress on one source, and the volume it gives back at its end.
  struct Fade {
    Tween tween;
    float defaultVolume = 1;
  };

  void SetUp();
  void FadeOut(AudioSource& source, Fade& fade, std::function<void()> completion);
  static void CancelFade(AudioSource& source, Fade& fade);

  Fade speakerFade_;
  Fade musicFade_;
};

class SoundEx {
 public:
  // Sets the effects volume (for everything ringing on it), then plays the clip once.
  static void Play(std::shared_ptr<const AudioClip> clip, float volume);
};

}  // namespace Zevra::Common
