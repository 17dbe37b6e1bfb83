#pragma once
// A sound in memory, in the one format the mixer is opened with: 44.1 kHz, stereo, signed 16-bit,
// interleaved. "Sounds/clap" loads Sounds/clap.wav, or, when there is none, synthesises the clip
// that Sounds/clap.json describes (see Synth.hpp), so the content needs no recorded sound. A
// described clip is synthesised when its samples are first asked for (when it first plays
// through the mixer), so a start or a headless run does not pay for sounds it never hears.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/Synth.hpp"
#include "platform/content/Asset.hpp"

class AudioClip {
 public:
  static constexpr std::string_view kAssetKind = "an audio clip";
  static constexpr int kFrequency = 44100;
  static constexpr int kChannels = 2;
  static AssetLoad<AudioClip> LoadAsset(ContentLibrary& library, std::string_view path);

  // `pcm` holds whole frames of kChannels samples.
  AudioClip(std::string name, std::vector<int16_t> pcm);
  AudioClip(std::string name, SynthDescription description);

  const std::string& name() const { return name_; }
  int frequency() const { return kFrequency; }
  int channels() const { return kChannels; }
  // Sample frames: one sample per channel each.
  size_t samples() const { return samples_; }
  float length() const { return static_cast<float>(samples()) / kFrequency; }
  // Synthesised on the first call for a described clip.
  const std::vector<int16_t>& pcm() const;
  // What a described clip is made from (null for a recording): a long one can be rendered a part
  // at a time (SynthRenderer) instead of through pcm().
  const SynthDescription* description() const { return description_ ? &*description_ : nullptr; }

 private:
  std::string name_;
  size_t samples_;
  std::optional<SynthDescription> description_;
  mutable std::once_flag rendered_;
  mutable std::vector<int16_t> pcm_;
};
