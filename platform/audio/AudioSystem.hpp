#pragma once
// The engine's audio (engine.services().Get<AudioSystem>()): the sources that have voices, the
// clock they run on, and the output they are heard on. Sound runs on real time, so a time scale of 0
// (a full-screen advert) does not hold it. Headless nothing is heard but every source keeps the
// same state; the window program and the page call UseMixer().

#include <memory>
#include <vector>

#include "platform/audio/AudioOutput.hpp"
#include "platform/runtime/Event.hpp"
#include "platform/runtime/Object.hpp"

class AudioSource;
class Engine;

class AudioSystem {
 public:
  explicit AudioSystem(Engine& engine);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Opens the default audio device: SDL2_mixer natively (MixerOutput.cpp), Web Audio in the
  // browser (platform/web); call it before anything plays. False, after one warning, when no
  // device opens: the game then goes on silent, with the same state.
  bool UseMixer();
  // Any other output (tests listen through their own); before anything plays.
  void UseOutput(std::unique_ptr<AudioOutput> output);

  // Real seconds since the engine started: the clock voices run on.
  double now() const;

 private:
  friend class AudioSource;
  AudioOutput& output() { return *output_; }
  VoiceId NewVoice() { return ++lastVoice_; }
  // Keeps the source's voices up to date each frame while it has any.
  void Track(AudioSource& source);
  void EndFrame();

  Engine& engine_;
  std::unique_ptr<AudioOutput> output_;
  std::vector<Ref<AudioSource>> sounding_;
  EventToken frameEnded_;
  VoiceId lastVoice_ = 0;
};
