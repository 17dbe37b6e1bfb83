#include "platform/render/PngFile.hpp"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace PngFile {

namespace {

std::shared_ptr<Texture> FromRgba(const unsigned char* rgba, int width, int height) {
  auto texture = std::make_shared<Texture>(width, height);
  for (int y = 0; y < height; ++y)
    std::memcpy(texture->Row(y), rgba + static_cast<size_t>(y) * width * 4, static_cast<size_t>(width) * 4);
  return texture;
}

}  // namespace

Loaded Load(const std::filesystem::path& file) {
  int width = 0, height = 0, channels = 0;
  unsigned char* rgba = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
  if (!rgba) return {nullptr, std::string("not a readable image: ") + stbi_failure_reason()};
  auto texture = FromRgba(rgba, width, height);
  stbi_image_free(rgba);
  texture->name = file.stem().string();
  return {std::move(texture), {}};
}

bool Save(const Texture& texture, const std::filesystem::path& file, std::string& error) {
  std::string encoded = Encode(texture);
  if (encoded.empty()) {
    error = "cannot encode the pixels as PNG";
    return false;
  }
  FILE* out = std::fopen(file.string().c_str(), "wb");
  bool saved = out && std::fwrite(encoded.data(), 1, encoded.size(), out) == encoded.size();
  if (out && std::fclose(out) != 0) saved = false;
  if (!saved) error = "cannot write " + file.string() + ": " + std::strerror(errno);
  return saved;
}

std::string Encode(const Texture& texture) {
  static_assert(sizeof(Color32) == 4, "pixels are handed over as RGBA bytes");
  std::string encoded;
  auto append = [](void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &encoded, texture.width(), texture.height(), 4, texture.pixels().data(),
                              texture.width() * 4))
    return {};
  return encoded;
}

}  // namespace PngFile
