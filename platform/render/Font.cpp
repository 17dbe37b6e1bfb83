#include "platform/render/Font.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>

#include "platform/content/AssetBudget.hpp"
#include "platform/content/ContentLibrary.hpp"
#include "platform/io/SafePath.hpp"
#include "platform/log/Log.hpp"

namespace {

// SDL_ttf is started once for the process and never stopped: fonts may outlive any engine.
bool StartTtf(std::string& error) {
  static const std::string failure = TTF_Init() == 0 ? "" : TTF_GetError();
  error = failure;
  return failure.empty();
}

}  // namespace

struct Font::Faces {
  std::map<int, TTF_Font*> bySize;
  ~Faces() {
    for (auto& [size, face] : bySize) TTF_CloseFont(face);
  }
  // The face at `size`, opened on first use; null when the file no longer opens.
  TTF_Font* At(const std::filesystem::path& file, int size) {
    size = std::clamp(size, 1, kMaxSize);
    auto found = bySize.find(size);
    if (found != bySize.end()) return found->second;
    TTF_Font* face = TTF_OpenFont(file.string().c_str(), size);
    if (!face) {
      Log::Error("Cannot open the font " + file.string() + " at size " + std::to_string(size) +
                 ": " + TTF_GetError());
      return nullptr;
    }
    return bySize.emplace(size, face).first->second;
  }
};

Font::Font(std::filesystem::path file, std::unique_ptr<Faces> faces)
    : file_(std::move(file)), name_(file_.stem().string()), faces_(std::move(faces)) {}

Font::~Font() = default;

std::shared_ptr<const Font> Font::Open(const std::filesystem::path& file, std::string& error) {
  if (!StartTtf(error)) {
    error = "cannot start SDL_ttf: " + error;
    return nullptr;
  }
  std::error_code ec;
  if (auto size = std::filesystem::file_size(file, ec); !ec && !AssetBudget::FileTooLarge(size).empty()) {
    error = AssetBudget::FileTooLarge(size);
    return nullptr;
  }
  // Opening one size checks that the file is a font at all.
  TTF_Font* probe = TTF_OpenFont(file.string().c_str(), 16);
  if (!probe) {
    error = std::string("not a readable font: ") + TTF_GetError();
    return nullptr;
  }
  auto faces = std::make_unique<Faces>();
  faces->bySize.emplace(16, probe);
  return std::shared_ptr<const Font>(new Font(file, std::move(faces)));
}

std::shared_ptr<const Font> Font::Default() {
  static const std::shared_ptr<const Font> font = [] {
    std::string error;
    auto opened = Open(kDefaultFile, error);
    if (!opened)
      Log::Error(std::string("Cannot open the default font ") + kDefaultFile + ": " + error);
    return opened;
  }();
  return font;
}

AssetLoad<Font> Font::LoadAsset(ContentLibrary& library, std::string_view path) {
  if (library.root().empty()) return {nullptr, "no content folder is set"};
  std::string name = std::string(path) + ".ttf";
  SafePathResult resolved = ResolveInside(library.root(), name);
  if (!resolved.path) return {nullptr, resolved.error};
  std::error_code ec;
  if (!std::filesystem::is_regular_file(*resolved.path, ec)) return {nullptr, "no file " + name};
  std::string error;
  auto font = Open(*resolved.path, error);
  if (!font) return {nullptr, name + ": " + error};
  return {std::move(font), {}};
}

TextExtent Font::Measure(std::string_view utf8, int size) const {
  TTF_Font* face = faces_->At(file_, size);
  if (!face) return {};
  TextExtent extent{0, TTF_FontHeight(face)};
  if (utf8.empty()) return extent;
  std::string text(utf8);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(face, text.c_str(), &w, &h) == 0) extent.width = w;
  return extent;
}

int Font::LineHeight(int size) const {
  TTF_Font* face = faces_->At(file_, size);
  return face ? TTF_FontLineSkip(face) : 0;
}

int Font::Ascent(int size) const {
  TTF_Font* face = faces_->At(file_, size);
  return face ? TTF_FontAscent(face) : 0;
}

std::shared_ptr<Texture> Font::Render(std::string_view utf8, int size) const {
  if (utf8.empty()) return nullptr;
  TTF_Font* face = faces_->At(file_, size);
  if (!face) return nullptr;
  std::string text(utf8);
  int width = 0, height = 0;
  if (TTF_SizeUTF8(face, text.c_str(), &width, &height) == 0 &&
      int64_t{width} * height > AssetBudget::kTextPixels) {
    Log::Error("Cannot rasterise \"" + Log::Excerpt(text) + "\" with the font " + name_ + ": a line of " +
               std::to_string(width) + " x " + std::to_string(height) + " pixels is larger than allowed (" +
               std::to_string(AssetBudget::kTextPixels) + " pixels)");
    return nullptr;
  }
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(face, text.c_str(), SDL_Color{255, 255, 255, 255});
  SDL_Surface* rgba =
      glyphs ? SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (glyphs) SDL_FreeSurface(glyphs);
  if (!rgba) {
    Log::Error("Cannot rasterise \"" + Log::Excerpt(text) + "\" with the font " + name_ + ": " + TTF_GetError());
    return nullptr;
  }
  auto texture = std::make_shared<Texture>(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row =
        static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
    Color32* out = texture->Row(y);
    for (int x = 0; x < rgba->w; ++x) out[x] = {255, 255, 255, row[x * 4 + 3]};
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  texture->name = text;
  return texture;
}
