/*
 * Builds sounds from either decoded WAV data or a synth description. LoadAsset picks the way by
 * the extension of the file the library found. Both kinds know their frame count from
 * construction, so a described clip can tell its length before it has been rendered.
 */
#include "platform/audio/AudioClip.hpp"

#include <memory>

#include "platform/audio/Synth.hpp"
#include "platform/audio/WavDecoder.hpp"
#include "platform/content/ContentLibrary.hpp"

AudioClip::AudioClip(std::string name, std::vector<int16_t> pcm)
    : name_(std::move(name)), samples_(pcm.size() / kChannels), pcm_(std::move(pcm)) {}

AudioClip::AudioClip(std::string name, SynthDescription description)
    : name_(std::move(name)), samples_(SynthFrames(description)), description_(std::move(description)) {}

const std::vector<int16_t>& AudioClip::pcm() const {
  // Rendering happens once even if several threads ask together; the others wait for it. A decoded
  // clip has no description and keeps the samples it was built with.
  std::call_once(rendered_, [this] {
    if (description_) pcm_ = Render(*description_);
  });
  return pcm_;
}

AssetLoad<AudioClip> AudioClip::LoadAsset(ContentLibrary& library, std::string_view path) {
  // Read as bytes either way; the library keeps the path inside the content folder.
  ContentLibrary::TextFile file = library.ReadText(path, {".wav", ".json"});
  if (!file.error.empty()) return {nullptr, file.error};
  std::string name(path.substr(path.find_last_of('/') + 1));  // "Sounds/clap" is "clap"
  if (file.name.ends_with(".wav")) {
    WavDecode wav = DecodeWav(file.text);
    if (!wav.error.empty()) return {nullptr, file.name + ": " + wav.error};
    return {std::make_shared<const AudioClip>(std::move(name), std::move(wav.pcm)), {}};
  }
  SynthParse synth = ParseSynth(file.text, file.name);
  if (!synth.description) return {nullptr, synth.error};
  return {std::make_shared<const AudioClip>(std::move(name), std::move(*synth.description)), {}};
}
