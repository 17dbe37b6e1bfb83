#pragma once
// PNG files through stb_image, read into RGBA textures and written from them; the same code on
// every backend, so a picture decodes to the same pixels everywhere.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Texture.hpp"

namespace PngFile {

struct Loaded {
  std::shared_ptr<Texture> texture;
  std::string error;  // why there is no texture
};
// Pictures larger than the asset budget (AssetBudget::kImageSide, kImagePixels) are refused from
// their header, before decoding.
Loaded Load(const std::filesystem::path& file);
Loaded Decode(std::string_view bytes, std::string name);
// False with the reason in `error`.
bool Save(const Texture& texture, const std::filesystem::path& file, std::string& error);
// The PNG file's bytes; empty when the pixels cannot be encoded.
std::string Encode(const Texture& texture);

}  // namespace PngFile
