#pragma once
// TrueType text through stb_truetype: the file read once, every pixel size a scale of its outlines,
// lines of UTF-8 measured and rasterised into white glyphs whose alpha is their coverage (tint them
// when drawing). The same code on every backend, so text is the same pixels everywhere. Glyphs
// are rasterised once for each size and place between pixels, and kept.
//
// As content, "Fonts/Title" is Fonts/Title.ttf inside the content root.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/content/Asset.hpp"
#include "platform/render/Texture.hpp"

struct TextExtent {
  int width = 0;   // advance of the whole line
  int height = 0;  // the font's line height
};

class Font {
 public:
  static constexpr const char* kDefaultFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  // DejaVuSans (fonts-dejavu-core), opened once; null after one error line when it is missing.
  static std::shared_ptr<const Font> Default();
  // Null with the reason in `error` when the file is not a font.
  static std::shared_ptr<const Font> Open(const std::filesystem::path& file, std::string& error);

  static constexpr std::string_view kAssetKind = "a font";
  static AssetLoad<Font> LoadAsset(ContentLibrary& library, std::string_view path);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const { return name_; }
  // Sizes are pixels per em, clamped to 1..kMaxSize.
  static constexpr int kMaxSize = 1024;
  TextExtent Measure(std::string_view utf8, int size) const;
  int LineHeight(int size) const;  // from one baseline to the next
  int Ascent(int size) const;      // from the top of a line to its baseline
  // One line (no wrapping); null for an empty string or when the text cannot be rasterised
  // (logged). Its height is the line height, its width the advance.
  std::shared_ptr<Texture> Render(std::string_view utf8, int size) const;
  // The pixels of the line from `from` to `to` after its start, cut to its advance: glyphs outside
  // them are not rasterised, so a long line costs only the part asked for. `left` is where the
  // picture starts; null as above, or when that part is empty.
  struct LinePart {
    std::shared_ptr<Texture> picture;
    int left = 0;
  };
  LinePart Render(std::string_view utf8, int size, int from, int to) const;
  // Rasterises ahead the glyphs the line will need, so rendering it later only copies them; how
  // many it had not kept.
  int Prepare(std::string_view utf8, int size) const;

 private:
  struct Faces;
  Font(std::filesystem::path file, std::unique_ptr<Faces> faces);

  std::filesystem::path file_;
  std::string name_;
  std::unique_ptr<Faces> faces_;
};
