#pragma once
// A sound in memory, in the one format the mixer is opened with: 44.1 kHz, stereo, signed 16-bit,
// interleaved. "Sounds/clap" loads Sounds/clap.wav, or, when there is none, synthesises the clip
// that Sounds/clap.json describes (see Synth.hpp), so the content needs no recorded sound.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Asset.hpp"

class AudioClip {
 public:
  static constexpr std::string_view kAssetKind = "an audio clip";
  static constexpr int kFrequency = 44100;
  static constexpr int kChannels = 2;
  static AssetLoad<AudioClip> LoadAsset(ContentLibrary& library, std::string_view path);

  // `pcm` holds whole frames of kChannels samples.
  AudioClip(std::string name, std::vector<int16_t> pcm);

  const std::string& name() const { return name_; }
  int frequency() const { return kFrequency; }
  int channels() const { return kChannels; }
  // Sample frames: one sample per channel each.
  size_t samples() const { return pcm_.size() / kChannels; }
  float length() const { return static_cast<float>(samples()) / kFrequency; }
  const std::vector<int16_t>& pcm() const { return pcm_; }

 private:
  std::string name_;
  std::vector<int16_t> pcm_;
};
