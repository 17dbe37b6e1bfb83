// Paints the page's icons from one drawn-sprite description (app/web/icon.json, at 512 pixels)
// with the game's own painter, at build time, so they never drift apart:
//   riddlet-icon ICON_JSON FONT_FOLDER OUT_FOLDER
// writes icon-192.png and icon-512.png, and icon-maskable-512.png: the same picture filling the
// square to its edges (a launcher cuts its own shape out of it; the text stays in the middle).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/content/ContentLibrary.hpp"
#include "platform/render/PngFile.hpp"
#include "platform/render/ProceduralSprite.hpp"

namespace {

constexpr double kDrawnSide = 512;

// The description at `side` pixels: every length scaled from the drawn side.
nlohmann::json AtSide(nlohmann::json icon, int side) {
  double scale = side / kDrawnSide;
  icon["size"] = {side, side};
  for (const char* length : {"radius", "outlineWidth", "textSize"})
    if (icon.contains(length)) icon[length] = icon[length].get<double>() * scale;
  return icon;
}

nlohmann::json Maskable(nlohmann::json icon) {
  icon["shape"] = "rect";
  icon.erase("radius");
  icon.erase("outline");
  icon.erase("outlineWidth");
  return icon;
}

bool Paint(ContentLibrary& fonts, const nlohmann::json& icon, const std::filesystem::path& file) {
  AssetLoad<Sprite> sprite = ProceduralSprite::FromJson(fonts, icon.dump(), file.filename().string());
  std::string error = sprite.error;
  if (sprite.asset && PngFile::Save(*sprite.asset->texture, file, error)) return true;
  std::fprintf(stderr, "riddlet-icon: cannot paint %s: %s\n", file.string().c_str(), error.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: riddlet-icon ICON_JSON FONT_FOLDER OUT_FOLDER\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json icon = nlohmann::json::parse(text.str(), nullptr, false);
  if (!in || !icon.is_object()) {
    std::fprintf(stderr, "riddlet-icon: %s is not a JSON object\n", argv[1]);
    return 1;
  }
  ContentLibrary fonts(argv[2]);
  std::filesystem::path out(argv[3]);
  bool ok = Paint(fonts, AtSide(icon, 192), out / "icon-192.png") && Paint(fonts, AtSide(icon, 512), out / "icon-512.png") &&
            Paint(fonts, AtSide(Maskable(icon), 512), out / "icon-maskable-512.png");
  return ok ? 0 : 1;
}
