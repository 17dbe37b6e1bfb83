#pragma once
// Clips made from a short description instead of a recording, e.g. Sounds/click.json:
//
//   { "kind": "tone", "frequency": 1320, "waveform": "triangle", "duration": 0.06,
//     "envelope": { "attack": 0.002, "decay": 0.02, "sustain": 0.4, "release": 0.03 },
//     "volume": 0.6 }
//
// Kinds and their members, besides "envelope" and "volume" (0..1, default 1) that all take:
//   tone      frequency, duration, waveform
//   sweep     from, to, duration, waveform          the pitch glides linearly from one to the other
//   noise     duration, seed                        white noise, the same for the same seed
//   chord     frequencies: [...], duration, waveform
//   sequence  notes: [{ "note": "C5", "seconds": 0.25 }, ...], waveform   one pitch after another
// A pitch is a number of Hz or a note name ("A4" is 440 Hz, "C#5", "Bb3"). Waveforms: sine
// (default), square, triangle, saw. The envelope (default: none) shapes every note: the level rises
// to 1 over `attack` seconds, falls to `sustain` over `decay`, and falls to 0 over the note's last
// `release` seconds. The output is the same on every run and machine.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

struct Envelope {
  double attack = 0, decay = 0, sustain = 1, release = 0;
  // The level 0..1 at `t` seconds into a note that lasts `duration` seconds.
  double Level(double t, double duration) const;
};

// Pitches sounding together for a while; a sweep's pitches end at `endRatio` times their start.
struct SynthNote {
  double seconds = 0;
  std::vector<double> frequencies;  // empty for noise
  double endRatio = 1;
};

struct SynthDescription {
  Waveform waveform = Waveform::Sine;
  uint32_t seed = 1;  // for noise
  Envelope envelope;
  double volume = 1;
  std::vector<SynthNote> notes;  // back to back
};

struct SynthParse {
  std::optional<SynthDescription> description;
  std::string error;  // "<file>: <JSON pointer>: expected ..., got ..."
};
// `file` names the document in messages.
SynthParse ParseSynth(std::string_view json, const std::string& file);

// Interleaved samples in the clip format (AudioClip.hpp).
std::vector<int16_t> Render(const SynthDescription& description);

// The same samples a part at a time, for a long clip rendered across frames: the parts joined are
// Render's samples.
class SynthRenderer {
 public:
  // `description` must outlive the renderer.
  explicit SynthRenderer(const SynthDescription& description);
  // Appends up to `frames` more sample frames to `out`; returns how many it appended.
  size_t RenderNext(size_t frames, std::vector<int16_t>& out);
  bool done() const { return note_ == description_->notes.size(); }

 private:
  void BeginNote();

  const SynthDescription* description_;
  std::mt19937 noise_;
  size_t note_ = 0;
  double elapsed_ = 0;  // seconds up to the end of the current note
  long sample_ = 0, count_ = 0;  // within the current note
};
// The sample frames Render gives, without rendering.
size_t SynthFrames(const SynthDescription& description);

// Hz of a note name such as "A4", "C#5" or "Bb3" (octaves 0 to 9); nothing for anything else.
std::optional<double> NoteFrequency(std::string_view name);
