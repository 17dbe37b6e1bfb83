#include "platform/audio/AudioClip.hpp"

#include <memory>

#include "platform/audio/Synth.hpp"
#include "platform/audio/WavDecoder.hpp"
#include "platform/content/ContentLibrary.hpp"

AudioClip::AudioClip(std::string name, std::vector<int16_t> pcm)
    : name_(std::move(name)), pcm_(std::move(pcm)) {}

AssetLoad<AudioClip> AudioClip::LoadAsset(ContentLibrary& library, std::string_view path) {
  // Read as bytes either way; the library keeps the path inside the content folder.
  ContentLibrary::TextFile file = library.ReadText(path, {".wav", ".json"});
  if (!file.error.empty()) return {nullptr, file.error};
  std::vector<int16_t> pcm;
  if (file.name.ends_with(".wav")) {
    WavDecode wav = DecodeWav(file.text);
    if (!wav.error.empty()) return {nullptr, file.name + ": " + wav.error};
    pcm = std::move(wav.pcm);
  } else {
    SynthParse synth = ParseSynth(file.text, file.name);
    if (!synth.description) return {nullptr, synth.error};
    pcm = Render(*synth.description);
  }
  std::string_view name = path.substr(path.find_last_of('/') + 1);  // "Sounds/clap" is "clap"
  return {std::make_shared<const AudioClip>(std::string(name), std::move(pcm)), {}};
}
