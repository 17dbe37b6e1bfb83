#pragma once
// Plays clips: one main clip (Play, Pause, Stop, loop) and any number of overlapping one-shots.
// The source's volume and mute apply at once to everything it plays, one-shots too. A disabled or
// inactive source plays nothing; disabling it stops it.

#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioOutput.hpp"
#include "platform/runtime/Component.hpp"

class AudioSystem;
template <typename T>
class TypeBuilder;

class AudioSource : public Behaviour {
 public:
  std::shared_ptr<const AudioClip> clip;
  float volume = 1;          // 0..1
  bool mute = false;         // silent, but playing on
  bool loop = false;         // taken when Play starts
  bool playOnAwake = false;  // Play whenever the source becomes active and enabled

  // Starts the main clip from its beginning (nothing without a clip).
  void Play();
  // The clip once, at the source's volume times `volumeScale`, over whatever plays already.
  void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1);
  // Holds everything the source plays where it is; UnPause goes on from there.
  void Pause();
  void UnPause();
  // Ends the main clip and every one-shot.
  void Stop();
  // The main clip sounds: started, not paused, and not at its end (a looping clip has none).
  bool isPlaying() const;
  // Seconds into the main clip (within the current round when looping); 0 without one.
  float time() const;
  // The one-shots still sounding, oldest first.
  std::vector<std::shared_ptr<const AudioClip>> ringingOneShots() const;

  static void Reflect(TypeBuilder<AudioSource>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  struct Voice {
    VoiceId id;
    std::shared_ptr<const AudioClip> clip;
    bool loop;
    float scale;
    float gain;        // last given to the output
    double startedAt;  // on the audio clock, moved on by the time spent paused
    std::optional<double> pausedAt;
  };

  AudioSystem& audio() const;
  bool CanPlay(const AudioClip& what) const;
  Voice Start(std::shared_ptr<const AudioClip> what, bool loops, float scale);
  float Gain(float scale) const;
  double Position(const Voice& voice) const;
  bool Ended(const Voice& voice) const;
  // Once a frame while anything plays: ends the voices that ran out and passes on volume changes.
  // False when nothing is left.
  bool Refresh();

  std::optional<Voice> main_;
  std::vector<Voice> oneShots_;
  bool tracked_ = false;
};
