/*
 * Loads a content file's text unparsed into a shared, immutable asset, or gives null with the read
 * error.
 */
#include "platform/content/TextAsset.hpp"

#include <memory>

#include "platform/content/ContentLibrary.hpp"

AssetLoad<TextAsset> TextAsset::LoadAsset(ContentLibrary& library, std::string_view path) {
  ContentLibrary::TextFile file = library.ReadText(path, {".json", ".txt"});
  if (!file.error.empty()) return {nullptr, file.error};
  return {std::make_shared<const TextAsset>(std::move(file.text)), {}};
}
