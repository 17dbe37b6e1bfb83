#include "platform/render/PngFile.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/content/AssetBudget.hpp"

namespace PngFile {

namespace {

uint32_t BigEndian(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The size the header declares, checked against the budget; empty when it fits.
std::string OverBudget(std::string_view bytes) {
  // Signature (8), then the IHDR chunk: length (4), type (4), width (4), height (4).
  constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  if (bytes.size() < 24 || bytes.substr(0, 8) != kSignature || bytes.substr(12, 4) != "IHDR")
    return "not a readable image: no PNG header";
  uint32_t width = BigEndian(bytes, 16), height = BigEndian(bytes, 20);
  if (width <= uint32_t(AssetBudget::kImageSide) && height <= uint32_t(AssetBudget::kImageSide) &&
      int64_t(width) * int64_t(height) <= AssetBudget::kImagePixels)
    return "";
  return "a picture of " + std::to_string(width) + " x " + std::to_string(height) +
         " pixels is larger than allowed (" + std::to_string(AssetBudget::kImageSide) +
         " on a side, " + std::to_string(AssetBudget::kImagePixels) + " pixels)";
}

}  // namespace

Loaded Load(const std::filesystem::path& file) {
  std::error_code ec;
  if (auto size = std::filesystem::file_size(file, ec); !ec)
    if (std::string refused = AssetBudget::FileTooLarge(size); !refused.empty()) return {nullptr, refused};
  std::ifstream in(file, std::ios::binary);
  if (!in) return {nullptr, "cannot read " + file.string()};
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  return Decode(bytes, file.stem().string());
}

Loaded Decode(std::string_view bytes, std::string name) {
  if (std::string refused = AssetBudget::FileTooLarge(bytes.size()); !refused.empty()) return {nullptr, refused};
  if (std::string refused = OverBudget(bytes); !refused.empty()) return {nullptr, refused};
  SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* read = memory ? IMG_LoadPNG_RW(memory) : nullptr;
  if (memory) SDL_RWclose(memory);
  if (!read) return {nullptr, std::string("not a readable image: ") + IMG_GetError()};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(read);
  if (!rgba) return {nullptr, std::string("cannot convert the image to RGBA: ") + SDL_GetError()};
  auto texture = std::make_shared<Texture>(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  const auto* source = static_cast<const uint8_t*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(texture->Row(y), source + static_cast<ptrdiff_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * sizeof(Color32));
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  texture->name = std::move(name);
  return {std::move(texture), {}};
}

bool Save(const Texture& texture, const std::filesystem::path& file, std::string& error) {
  static_assert(sizeof(Color32) == 4, "pixels are handed to SDL as RGBA bytes");
  // SDL only reads through this pointer while writing the file.
  void* pixels = const_cast<Color32*>(texture.pixels().data());
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      pixels, texture.width(), texture.height(), 32, texture.width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = std::string("cannot wrap the pixels: ") + SDL_GetError();
    return false;
  }
  bool saved = IMG_SavePNG(surface, file.string().c_str()) == 0;
  if (!saved) error = std::string("cannot write ") + file.string() + ": " + IMG_GetError();
  SDL_FreeSurface(surface);
  return saved;
}

}  // namespace PngFile
