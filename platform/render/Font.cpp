/*
 * Turns UTF-8 text into pixels with stb_truetype. Open reads a whole font file into Faces and
 * parses it there. Text is split by CodePoints and placed by PenAfter, and Measure, Render and
 * Prepare all work from those same pen positions, so widths and glyph places agree. Rasterised
 * glyphs are kept in a cache inside Faces, the one part that changes after opening, which has its
 * own lock so that a const font can fill it.
 */
#include "platform/render/Font.hpp"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <bit>
#include <limits>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/content/AssetBudget.hpp"
#include "platform/content/ContentLibrary.hpp"
#include "platform/log/Log.hpp"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Code points of UTF-8 text; a malformed sequence reads as one replacement character.
std::vector<char32_t> CodePoints(std::string_view utf8) {
  std::vector<char32_t> out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    auto byte = static_cast<unsigned char>(utf8[i]);
    // The high bits of the lead byte tell how many continuation bytes follow: 0xC3 is 110 00011,
    // so one does. A stray continuation byte, or 0xF8 and above, gives -1.
    int extra = byte < 0x80 ? 0 : (byte >> 5) == 0x6 ? 1 : (byte >> 4) == 0xE ? 2 : (byte >> 3) == 0x1E ? 3 : -1;
    char32_t cp = extra == 0 ? byte : extra == 1 ? byte & 0x1F : extra == 2 ? byte & 0x0F : byte & 0x07;
    bool valid = extra >= 0 && i + extra < utf8.size();
    for (int k = 1; valid && k <= extra; ++k) {
      auto next = static_cast<unsigned char>(utf8[i + k]);
      valid = (next & 0xC0) == 0x80;
      // Each continuation byte adds six bits: C3 A9 gives 0x03 << 6 | 0x29 = 0xE9.
      cp = (cp << 6) | (next & 0x3F);
    }
    if (!valid) {
      out.push_back(kReplacement);
      // Skips only the lead byte, so good text right after it survives: E2 41 reads as a
      // replacement character and then A.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

}  // namespace

// The font file in memory and its parsed tables; sizes are only scales of the same outlines.
struct Font::Faces {
  // The parsed info points into these bytes, so they must stay unchanged for as long as it is
  // used.
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;  // font units

  // A glyph's coverage at a size and a fraction of a pixel right of the whole pixel it starts on.
  struct Glyph {
    // Here y runs down, so y0 is negative for a glyph that rises above the baseline.
    int x0 = 0, y0 = 0, width = 0, height = 0;  // its box from the pen on the baseline
    std::vector<unsigned char> coverage;
  };
  // Kept for every font and size, so a text drawn again or readied ahead costs no rasterising.
  // The same bits in, the same glyph out: pixels do not depend on what the cache holds.
  // Counts in `rasterised` a glyph it had not kept.
  std::shared_ptr<const Glyph> Rasterised(char32_t cp, int size, float shift, int& rasterised) {
    // Held through the rasterising too, so two threads that want the same new glyph do not both
    // draw it.
    std::lock_guard lock(glyphsMutex);
    Key key{cp, size, std::bit_cast<uint32_t>(shift)};
    if (auto found = glyphs.find(key); found != glyphs.end()) return found->second;
    // The whole cache goes at once; glyphs a caller still holds live on through their shared
    // pointers. As the check comes before the insert, the total can pass the limit by one glyph.
    if (glyphBytes > kGlyphBytes) glyphs.clear(), glyphBytes = 0;  // a long run of one-off texts
    float scale = Scale(size);
    auto glyph = std::make_shared<Glyph>();
    int x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBoxSubpixel(&info, static_cast<int>(cp), scale, scale, shift, 0, &glyph->x0, &glyph->y0,
                                        &x1, &y1);
    // A space has an empty box. It is kept all the same, with no coverage, and stb is not asked to
    // draw it.
    glyph->width = std::max(x1 - glyph->x0, 0), glyph->height = std::max(y1 - glyph->y0, 0);
    glyph->coverage.assign(static_cast<size_t>(glyph->width) * glyph->height, 0);
    if (!glyph->coverage.empty())
      stbtt_MakeCodepointBitmapSubpixel(&info, glyph->coverage.data(), glyph->width, glyph->height, glyph->width,
                                        scale, scale, shift, 0, static_cast<int>(cp));
    // The size of the struct counts as well, so that empty glyphs also move the cache towards its
    // limit.
    glyphBytes += glyph->coverage.size() + sizeof(Glyph);
    ++rasterised;
    glyphs.emplace(key, glyph);
    return glyph;
  }

  struct Key {
    char32_t cp;
    int size;
    uint32_t shift;
    bool operator==(const Key&) const = default;
  };
  // Mixes the three parts into 64 bits. Two keys with the same hash cost only time, as Key's
  // comparison looks at each part.
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<uint64_t>()((uint64_t{k.cp} << 32 | k.shift) ^ (uint64_t(k.size) << 21));
    }
  };
  static constexpr size_t kGlyphBytes = 16 << 20;
  std::mutex glyphsMutex;
  std::unordered_map<Key, std::shared_ptr<const Glyph>, KeyHash> glyphs;
  size_t glyphBytes = 0;

  // Pixels per font unit. Measuring and drawing both take their scale from here, so a size of 0
  // acts as 1 in both.
  float Scale(int size) const {
    return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(std::clamp(size, 1, kMaxSize)));
  }
  int AscentPx(int size) const { return static_cast<int>(std::ceil(ascent * Scale(size))); }
  // Font descent is normally negative, hence the sign. Ascent and descent are rounded up
  // separately so that neither loses part of a pixel: 18.2 and 4.7 give a line of 19 + 5 = 24.
  int DescentPx(int size) const { return static_cast<int>(std::ceil(-descent * Scale(size))); }
  // The pen position after each code point, in pixels from the line's start.
  std::vector<float> PenAfter(const std::vector<char32_t>& text, int size) const {
    float scale = Scale(size), pen = 0;
    std::vector<float> after;
    after.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
      int advance = 0, bearing = 0;
      stbtt_GetCodepointHMetrics(&info, static_cast<int>(text[i]), &advance, &bearing);
      pen += advance * scale;
      // Kerning with the next character belongs to this step, so entry i is where character i + 1
      // starts: an advance of 10 with a kerning of -1 puts it at 9. The last entry is the width of
      // the line.
      if (i + 1 < text.size())
        pen += stbtt_GetCodepointKernAdvance(&info, static_cast<int>(text[i]), static_cast<int>(text[i + 1])) * scale;
      after.push_back(pen);
    }
    return after;
  }
};

// Members are initialised in the order they are declared, so name_ must stay after file_: it reads
// the member, as the parameter has been moved from.
Font::Font(std::filesystem::path file, std::unique_ptr<Faces> faces)
    : file_(std::move(file)), name_(file_.stem().string()), faces_(std::move(faces)) {}

// Defined here because deleting the unique_ptr's target needs the complete Faces.
Font::~Font() = default;

std::shared_ptr<const Font> Font::Open(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  // Checked before reading, so an oversized file is not loaded. If the size cannot be found,
  // opening the file decides.
  if (auto size = std::filesystem::file_size(file, ec); !ec && !AssetBudget::FileTooLarge(size).empty()) {
    error = AssetBudget::FileTooLarge(size);
    return nullptr;
  }
  auto faces = std::make_unique<Faces>();
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read the file";
    return nullptr;
  }
  faces->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Index 0 takes the first font of a collection. Empty data skips the call, which would read
  // header bytes that are not there.
  int offset = faces->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(faces->data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&faces->info, faces->data.data(), offset)) {
    error = "not a readable font";
    return nullptr;
  }
  stbtt_GetFontVMetrics(&faces->info, &faces->ascent, &faces->descent, &faces->lineGap);
  return std::shared_ptr<const Font>(new Font(file, std::move(faces)));
}

std::shared_ptr<const Font> Font::Default() {
  // The static keeps a null result too, so a missing font is tried and logged once.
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
  ContentLibrary::FoundFile found = library.FindFile(library.root(), name);
  if (!found.refused.empty()) return {nullptr, found.refused};
  if (!found.path) return {nullptr, "no file " + name};
  std::string error;
  auto font = Open(*found.path, error);
  if (!font) return {nullptr, name + ": " + error};
  return {std::move(font), {}};
}

TextExtent Font::Measure(std::string_view utf8, int size) const {
  TextExtent extent{0, faces_->AscentPx(size) + faces_->DescentPx(size)};
  if (utf8.empty()) return extent;
  // Text that is not empty gives at least one code point, even when malformed, so pen.back()
  // exists.
  std::vector<float> pen = faces_->PenAfter(CodePoints(utf8), size);
  extent.width = static_cast<int>(std::lround(pen.back()));
  return extent;
}

int Font::LineHeight(int size) const {
  const Faces& f = *faces_;
  // Includes the gap between lines, which Measure's height leaves out.
  return static_cast<int>(std::ceil((f.ascent - f.descent + f.lineGap) * f.Scale(size)));
}

int Font::Ascent(int size) const { return faces_->AscentPx(size); }

std::shared_ptr<Texture> Font::Render(std::string_view utf8, int size) const {
  return Render(utf8, size, 0, std::numeric_limits<int>::max()).picture;
}

Font::LinePart Font::Render(std::string_view utf8, int size, int from, int to) const {
  if (utf8.empty()) return {};
  std::vector<char32_t> text = CodePoints(utf8);
  std::vector<float> pen = faces_->PenAfter(text, size);
  TextExtent extent = Measure(utf8, size);
  if (extent.width <= 0 || extent.height <= 0) {
    Log::Error("Cannot rasterise \"" + Log::Excerpt(utf8) + "\" with the font " + name_ + ": it has no width");
    return {};
  }
  const int left = std::max(from, 0), right = std::min(to, extent.width);
  if (left >= right) return {};
  const int width = right - left;
  // The limit applies to the part asked for, so a longer line can still be drawn in pieces. The
  // product is taken in 64 bits because it may not fit an int.
  if (int64_t{width} * extent.height > AssetBudget::kTextPixels) {
    Log::Error("Cannot rasterise \"" + Log::Excerpt(utf8) + "\" with the font " + name_ + ": a line of " +
               std::to_string(width) + " x " + std::to_string(extent.height) +
               " pixels is larger than allowed (" + std::to_string(AssetBudget::kTextPixels) + " pixels)");
    return {};
  }
  auto texture = std::make_shared<Texture>(width, extent.height, Color32{255, 255, 255, 0});
  const float scale = faces_->Scale(size);
  const int baseline = faces_->AscentPx(size);
  int rasterised = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Splits the pen position into a whole pixel and a fraction: 12.25 starts at pixel 12 with the
    // outline shifted by 0.25.
    float x = i == 0 ? 0.0f : pen[i - 1];
    float whole = std::floor(x);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBoxSubpixel(&faces_->info, static_cast<int>(text[i]), scale, scale, x - whole, 0, &x0, &y0,
                                        &x1, &y1);
    int glyphLeft = static_cast<int>(whole) + x0;
    // The box alone is enough to drop glyphs that are empty or outside the part, before any is
    // rasterised.
    if (x1 <= x0 || y1 <= y0 || glyphLeft >= right || x1 - x0 + glyphLeft <= left) continue;
    std::shared_ptr<const Faces::Glyph> glyph = faces_->Rasterised(text[i], size, x - whole, rasterised);
    int w = glyph->width, h = glyph->height;
    // Neighbouring glyphs may overlap: coverage is laid over what is there.
    for (int gy = 0; gy < h; ++gy) {
      int ty = baseline + glyph->y0 + gy;
      if (ty < 0 || ty >= extent.height) continue;
      Color32* row = texture->Row(ty);
      for (int gx = 0; gx < w; ++gx) {
        int tx = glyphLeft + gx;
        if (tx < left || tx >= right) continue;
        int over = glyph->coverage[static_cast<size_t>(gy) * w + gx];
        // Only the uncovered share of the old alpha is added, so the sum stays within 255: 128
        // over 128 gives 128 + 63 = 191.
        row[tx - left].a = static_cast<uint8_t>(over + row[tx - left].a * (255 - over) / 255);
      }
    }
  }
  texture->name = Log::Excerpt(utf8);
  return {std::move(texture), left};
}

int Font::Prepare(std::string_view utf8, int size) const {
  std::vector<char32_t> text = CodePoints(utf8);
  std::vector<float> pen = faces_->PenAfter(text, size);
  int rasterised = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    float x = i == 0 ? 0.0f : pen[i - 1];
    // The fraction must be computed just as Render does it, because the cache compares its bits; a
    // rounded one would miss.
    faces_->Rasterised(text[i], size, x - std::floor(x), rasterised);
  }
  return rasterised;
}
