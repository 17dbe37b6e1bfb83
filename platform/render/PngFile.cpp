#include "platform/render/PngFile.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace PngFile {

Loaded Load(const std::filesystem::path& file) {
  SDL_Surface* read = IMG_Load(file.string().c_str());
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
  texture->name = file.stem().string();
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
