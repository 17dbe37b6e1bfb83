/*
 * Draws a label by laying out its rich text in box pixels, rasterising the visible part into one
 * cached picture and drawing that through the element's transform. Draw runs Layout when the text
 * or style has changed, then Rasterise when the visible window differs from the last one;
 * otherwise it reuses the picture. Layout must come first, as it fills the pieces and ink bounds
 * that the window and Rasterise depend on. TextAhead::Prepare follows the same layout steps
 * without a live label, to ready the glyphs beforehand.
 */
#include "platform/ui/Text.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/content/Reflect.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Rasterizer.hpp"
#include "platform/ui/RichText.hpp"
#include "platform/ui/UiLayout.hpp"

template <>
struct EnumNames<TextAnchor> {
  static constexpr std::pair<std::string_view, TextAnchor> values[] = {
      {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
      {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
      {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
      {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
      {"LowerRight", TextAnchor::LowerRight}};
};

template <>
struct EnumNames<HorizontalWrapMode> {
  static constexpr std::pair<std::string_view, HorizontalWrapMode> values[] = {
      {"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}};
};

namespace {

// Keeps a reference to the font, so it must not outlive it; here it is used only as a local or a
// temporary.
class FontMetrics : public TextMetrics {
 public:
  explicit FontMetrics(const Font& font) : font_(font) {}
  float Advance(std::string_view utf8, int size) const override {
    return static_cast<float>(font_.Measure(utf8, size).width);
  }
  float LineHeight(int size) const override { return static_cast<float>(font_.LineHeight(size)); }
  float Ascent(int size) const override { return static_cast<float>(font_.Ascent(size)); }

 private:
  const Font& font_;
};

struct Glyphs {
  std::shared_ptr<Texture> picture;
  int x, y;  // top-left corner in the box, whole pixels
  Color color;
};

// A label that moves across the edge of the screen is drawn again only when its visible part
// reaches into another cell of this many pixels.
constexpr float kWindowCell = 256;

// The target's drawing area in box pixels (the bounding box of its corners, grown to whole
// cells); empty when the box is squashed flat.
PixelRect VisibleInBox(const Rasterizer& target, const UiPlacement& placement) {
  PixelRect clip = target.clip();
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  // Bit 0 of `corner` picks the right edge and bit 1 the bottom one. All four corners are needed
  // because a rotated label may have its extremes at any of them.
  for (int corner = 0; corner < 4; ++corner) {
    Vector2 screen{static_cast<float>(clip.x + (corner & 1 ? clip.width : 0)),
                   static_cast<float>(clip.y + (corner & 2 ? clip.height : 0))};
    std::optional<Vector2> local = placement.toScreen.Invert(screen);
    if (!local) return {};
    float x = (local->x - placement.rect.x) * placement.canvasScale;
    // Local y points up and box y down from the top edge: with the rectangle's top at 50 and scale
    // 2, local y 0 becomes 100.
    float y = (placement.rect.y + placement.rect.height - local->y) * placement.canvasScale;
    x0 = std::min(x0, x), x1 = std::max(x1, x);
    y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  // Far beyond any screen when the label is scaled down to almost nothing.
  auto cell = [](float cells) { return static_cast<int>(std::clamp(cells * kWindowCell, -1e9f, 1e9f)); };
  // Rounds outwards to whole cells: x from 300 to 700 gives left 256 and right 768, a width of
  // 512. The clamp keeps both the casts and the subtraction within int.
  int left = cell(std::floor(x0 / kWindowCell)), top = cell(std::floor(y0 / kWindowCell));
  return {left, top, cell(std::ceil(x1 / kWindowCell)) - left, cell(std::ceil(y1 / kWindowCell)) - top};
}

// The text laid out in `box` (pixels) with its sizes at `scale` pixels a canvas unit.
TextBlock LayOut(const Font& face, const std::string& shown, int fontSize, Color color, const TextBox& box,
                 float scale) {
  // Tagged sizes are in canvas units too, so scaling comes after parsing: size 30 at scale 1.5 is
  // laid out at 45 pixels. Rounding before layout means lines are measured at the size the glyphs
  // are drawn.
  std::vector<TextRun> runs = ParseRichText(shown, fontSize, color);
  for (TextRun& run : runs)
    run.size = std::clamp(static_cast<int>(std::lround(run.size * scale)), 1, Font::kMaxSize);
  return LayoutText(runs, box, FontMetrics(face));
}

// Whether a laid-out piece is drawn: it has ink and its line overlaps the box (lines are cut whole).
bool Shows(const PlacedText& piece, const TextBlock& block, float boxHeight) {
  if (piece.text.find_first_not_of(' ') == std::string::npos) return false;
  const TextLine& line = block.lines[piece.line];
  return line.top <= boxHeight && line.top + line.height >= 0;
}

}  // namespace

// Returns the sum of what the font reports for each piece, or 0 without a font or text. Keep the
// cut, the scaled box and the Shows test in step with Layout, or the glyphs readied will not be
// the ones drawn.
int TextAhead::Prepare() const {
  const Font* face = font ? font.get() : Font::Default().get();
  if (!face || text.empty()) return 0;
  std::string shown = text;
  Text::CutToLimit(shown);
  TextBox pixels = box;
  pixels.width = box.width * scale, pixels.height = box.height * scale;  // as the label lays it out
  TextBlock block = LayOut(*face, shown, fontSize, {}, pixels, scale);
  int rasterised = 0;
  for (const PlacedText& piece : block.pieces)
    if (Shows(piece, block, pixels.height)) rasterised += face->Prepare(piece.text, piece.size);
  return rasterised;
}

// Takes the string to prepare rather than the label's current text, so a coming text can be
// readied before it is set. The box stays in canvas units because Prepare multiplies it by the
// scale.
std::optional<TextAhead> Text::Ahead(std::string shown) const {
  std::optional<UiPlacement> placement = UiLayout::Locate(gameObject());
  if (!placement) return std::nullopt;
  TextBox box{placement->rect.width, placement->rect.height, alignment, horizontalOverflow, lineSpacing};
  return TextAhead{font, std::move(shown), fontSize, box, placement->canvasScale};
}

// Counts the bytes that start a character, so a two-byte letter counts once. The cut falls on the
// start of the first character over the limit and splits no sequence. Returns the full count when
// it cut, otherwise 0.
size_t Text::CutToLimit(std::string& utf8) {
  size_t characters = 0, cut = utf8.size();
  for (size_t at = 0; at < utf8.size(); ++at) {
    if ((static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80) continue;  // inside a sequence
    if (characters == kMaxCharacters) cut = at;
    ++characters;
  }
  if (characters <= kMaxCharacters) return 0;
  utf8.resize(cut);
  return characters;
}

void Text::Layout(const Font& face, const Style& style) const {
  std::string shown = text;
  // Layout also runs for a style change alone; comparing with drawnText_ before it is updated
  // keeps a resize from repeating the warning.
  if (size_t had = CutToLimit(shown); had && text != drawnText_)
    Log::Warning("Text \"" + Log::Excerpt(gameObject().name()) + "\": a text of " + std::to_string(had) +
                 " characters is cut to its first " + std::to_string(kMaxCharacters));
  drawnText_ = text;
  drawnStyle_ = style;
  picture_.reset();
  // Draw compares windows only when its own is not empty, so clearing this one forces a new
  // picture.
  drawnWindow_ = {};
  TextBox box{style.width, style.height, alignment, horizontalOverflow, lineSpacing};
  TextBlock block = LayOut(face, shown, fontSize, style.color, box, style.scale);
  FontMetrics metrics(face);

  pieces_.clear();
  inkBounds_ = {};
  for (PlacedText& piece : block.pieces) {
    if (!Shows(piece, block, style.height)) continue;
    int x = static_cast<int>(std::lround(piece.x));
    int y = static_cast<int>(std::lround(piece.baseline - metrics.Ascent(piece.size)));
    // A glyph may reach a little past its advance; the line's picture is cut to it in any case.
    int lineHeight = face.LineHeight(piece.size) + face.Measure({}, piece.size).height;
    // Allows two pixels on each side: a piece at x 10, 50 wide, reaches from 8 to 62.
    PixelRect reach{x - 2, y, static_cast<int>(std::lround(piece.width)) + 4, lineHeight};
    inkBounds_ = inkBounds_.Union(reach);
    // The move empties the piece, so everything read from it has to come earlier.
    pieces_.push_back(std::move(piece));
  }
}

void Text::Rasterise(const Font& face, PixelRect window) const {
  // Recorded before anything is drawn, so a window without ink is remembered and not tried again
  // every frame.
  drawnWindow_ = window;
  picture_.reset();
  FontMetrics metrics(face);
  std::vector<Glyphs> glyphs;
  PixelRect ink;
  for (const PlacedText& piece : pieces_) {
    int x = static_cast<int>(std::lround(piece.x));
    int y = static_cast<int>(std::lround(piece.baseline - metrics.Ascent(piece.size)));
    int height = face.Measure({}, piece.size).height;
    if (y >= window.y + window.height || y + height <= window.y) continue;
    // The window's edges are passed relative to the piece: with the window at 256 and the piece at
    // 100, rendering starts at 156. part.left then brings the result back to box pixels.
    Font::LinePart part = face.Render(piece.text, piece.size, window.x - x, window.x + window.width - x);
    if (!part.picture) continue;
    glyphs.push_back({part.picture, x + part.left, y, piece.color});
    ink = ink.Union({x + part.left, y, part.picture->width(), part.picture->height()});
  }
  ink = ink.Intersect(window);
  if (ink.Empty()) return;

  // Sized to the ink inside the window, not to the whole box; pictureOffset_ keeps where it
  // belongs in the box.
  picture_ = std::make_shared<Texture>(ink.width, ink.height);
  picture_->name = gameObject().name();
  pictureOffset_ = {static_cast<float>(ink.x), static_cast<float>(ink.y)};
  Rasterizer compose(*picture_);
  for (const Glyphs& g : glyphs) {
    FloatRect at{static_cast<float>(g.x - ink.x), static_cast<float>(g.y - ink.y),
                 static_cast<float>(g.picture->width()), static_cast<float>(g.picture->height())};
    compose.DrawImage(*g.picture, {0, 0, g.picture->width(), g.picture->height()}, at, g.color);
  }
  picture_->Apply();
}

void Text::Draw(Rasterizer& target, const UiElement& element) const {
  const Font* face = font ? font.get() : Font::Default().get();
  // stateTint and the opacity are kept out of Style, so a press or a fade reuses the cached
  // picture. A fully transparent label leaves before any layout.
  float alpha = color.a * stateTint.a * element.opacity;
  if (!face || text.empty() || alpha <= 0) return;
  const UiPlacement& placement = element.placement;
  const UiRect& rect = placement.rect;
  float scale = placement.canvasScale;
  // The glyphs carry their colours; the alpha is applied when drawing, so a fade keeps them.
  Style style{face,
              fontSize,
              Color{color.r, color.g, color.b, 1},
              alignment,
              horizontalOverflow,
              lineSpacing,
              rect.width * scale,
              rect.height * scale,
              scale};
  // Whatever Layout reads must be in the text or in Style; a setting left out of both would keep
  // the old picture on screen when it changes.
  if (text != drawnText_ || !(style == drawnStyle_)) Layout(*face, style);
  // Cutting to the ink keeps the window the same while the whole text is visible, so such a label
  // can move without being rasterised again.
  PixelRect window = VisibleInBox(target, placement).Intersect(inkBounds_);
  if (window.Empty()) return;
  if (window != drawnWindow_) Rasterise(*face, window);
  if (!picture_) return;

  Color tint{stateTint.r, stateTint.g, stateTint.b, alpha};
  float w = static_cast<float>(picture_->width()), h = static_cast<float>(picture_->height());
  // Turns the offset from box pixels back into canvas units: an offset of 20 at scale 2 is 10
  // units, taken down from the top edge for y.
  float left = rect.x + pictureOffset_.x / scale,
        top = rect.y + rect.height - pictureOffset_.y / scale;
  float right = left + w / scale, bottom = top - h / scale;
  const UiAffine& toScreen = placement.toScreen;
  Vector2 topLeft = toScreen.Apply({left, top});
  // Drawn at the size it was rasterised at: copy the pixels.
  if (toScreen.Upright() && std::fabs(toScreen.a - scale) < 1e-3f &&
      std::fabs(toScreen.d + scale) < 1e-3f) {
    // Rounded to whole screen pixels, so that nearest sampling copies the glyphs one to one
    // instead of dropping or doubling rows.
    target.DrawImage(*picture_, {0, 0, picture_->width(), picture_->height()},
                     {std::round(topLeft.x), std::round(topLeft.y), w, h}, tint,
                     TextureFilter::Nearest);
    return;
  }
  // Rotated or rescaled labels are drawn as a quad, from the bottom-left corner round by the top;
  // v is 1 at the top edge.
  RasterVertex quad[4] = {{toScreen.Apply({left, bottom}), {0, 0}},
                          {topLeft, {0, 1}},
                          {toScreen.Apply({right, top}), {1, 1}},
                          {toScreen.Apply({right, bottom}), {1, 0}}};
  target.DrawQuad(quad, {picture_.get(), TextureWrap::Clamp, TextureFilter::Bilinear}, tint);
}

// The cached layout and picture are not registered, since Draw rebuilds them from these fields.
void Text::Reflect(TypeBuilder<Text>& t) {
  t.Base<Graphic>();
  t.Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("horizontalOverflow", &Text::horizontalOverflow)
      .Field("lineSpacing", &Text::lineSpacing);
}

REGISTER_COMPONENT(Text)
