#pragma once
// The game's authored clips, one asset ("Sound Table" loads <content>/Sound Table.json):
//   { "click": "Sounds/click", "bg": "Sounds/bg", "clap": "Sounds/clap", ... }
// An entry left out or null plays nothing.

#include <memory>
#include <string_view>

#include "platform/audio/AudioClip.hpp"
#include "platform/content/Asset.hpp"

template <typename S>
class StructBuilder;

namespace Zevra::Common {

struct SoundTable {
  static constexpr std::string_view kAssetKind = "a sound table";
  static AssetLoad<SoundTable> LoadAsset(ContentLibrary& library, std::string_view path);

  using Clip = std::shared_ptr<const AudioClip>;
  Clip click;
  Clip bg;
  Clip levelComplete;
  Clip collectCoin;
  Clip clap;
  Clip right;
  Clip wrong;
  Clip correct;
  Clip move;

  static void Reflect(StructBuilder<SoundTable>& s);
};

}  // namespace Zevra::Common
