#pragma once
// The raw text of a content file ("Level Texts" from Level Texts.json, or .txt when there is no
// .json), for data the game parses itself.

#include <string>
#include <string_view>

#include "platform/content/Asset.hpp"

class TextAsset {
 public:
  static constexpr std::string_view kAssetKind = "a text asset";
  static AssetLoad<TextAsset> LoadAsset(ContentLibrary& library, std::string_view path);

  explicit TextAsset(std::string text) : text_(std::move(text)) {}
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};
