/*
 * Draws a label in two stages. Draw compares the text and style with those of the cached picture,
 * calls Render only when they differ, and then puts the picture on the target under the element's
 * transform. Render parses the rich text, lays it out in pixels through FontMetrics and composes
 * the pieces into one texture. The cache is mutable state that both const methods share.
 */
#include "platform/ui/Text.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/content/Reflect.hpp"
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

// Adapts a Font to the TextMetrics the layout asks. It holds a reference, so it must not outlive
// the font.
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

// A rendered piece waiting to be composed: the size of the whole picture is known only once every
// piece has been placed.
struct Glyphs {
  std::shared_ptr<Texture> picture;
  int x, y;  // top-left corner in the box, whole pixels
  Color color;
};

}  // namespace

void Text::Render(const Font& face, const Style& style) const {
  // Recorded before the early return below, so a label that shows nothing, such as one of spaces,
  // is cached too and not laid out again at each draw.
  drawnText_ = text;
  drawnStyle_ = style;
  picture_.reset();
  std::vector<TextRun> runs = ParseRichText(text, fontSize, style.color);
  for (TextRun& run : runs)
    run.size = std::clamp(static_cast<int>(std::lround(run.size * style.scale)), 1, Font::kMaxSize);
  TextBox box{style.width, style.height, alignment, horizontalOverflow, lineSpacing};
  FontMetrics metrics(face);
  TextBlock block = LayoutText(runs, box, metrics);

  std::vector<Glyphs> glyphs;
  // The bounds start inverted, so the first piece sets them wherever it lies, at negative
  // positions too.
  int x0 = std::numeric_limits<int>::max(), y0 = x0;
  int x1 = std::numeric_limits<int>::min(), y1 = x1;
  for (const PlacedText& piece : block.pieces) {
    // A piece of spaces has nothing to draw, and its width is already counted in the x of the
    // pieces after it.
    if (piece.text.find_first_not_of(' ') == std::string::npos) continue;
    auto picture = face.Render(piece.text, piece.size);
    if (!picture) continue;
    int x = static_cast<int>(std::lround(piece.x));
    // The layout gives baselines but pictures are placed by their top: baseline 50 with an ascent
    // of 38 gives y 12.
    int y = static_cast<int>(std::lround(piece.baseline - metrics.Ascent(piece.size)));
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x + picture->width());
    y1 = std::max(y1, y + picture->height());
    glyphs.push_back({std::move(picture), x, y, piece.color});
  }
  if (glyphs.empty()) return;

  // Sized to the glyphs and not to the box, so text running out of the box is kept. With x0 = -5
  // and x1 = 95 the picture is 100 wide and its offset is -5.
  picture_ = std::make_shared<Texture>(x1 - x0, y1 - y0);
  picture_->name = gameObject().name();
  pictureOffset_ = {static_cast<float>(x0), static_cast<float>(y0)};
  Rasterizer compose(*picture_);
  for (const Glyphs& g : glyphs) {
    FloatRect at{static_cast<float>(g.x - x0), static_cast<float>(g.y - y0),
                 static_cast<float>(g.picture->width()), static_cast<float>(g.picture->height())};
    compose.DrawImage(*g.picture, {0, 0, g.picture->width(), g.picture->height()}, at, g.color);
  }
  picture_->Apply();
}

void Text::Draw(Rasterizer& target, const UiElement& element) const {
  const Font* face = font ? font.get() : Font::Default().get();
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
  // The font is compared by address. The scale is part of the style, so a change of canvas scale
  // renders the glyphs afresh.
  if (text != drawnText_ || !(style == drawnStyle_)) Render(*face, style);
  if (!picture_) return;

  // The label's own colour is already in the glyphs, so only the state tint's colour is multiplied
  // in here, with the combined alpha.
  Color tint{stateTint.r, stateTint.g, stateTint.b, alpha};
  float w = static_cast<float>(picture_->width()), h = static_cast<float>(picture_->height());
  // The offset is in pixels with y down, the rectangle in canvas units with y up. With the box's
  // top at 100, an offset of 30 at scale 2 puts the picture's top at 85.
  float left = rect.x + pictureOffset_.x / scale,
        top = rect.y + rect.height - pictureOffset_.y / scale;
  float right = left + w / scale, bottom = top - h / scale;
  const UiAffine& toScreen = placement.toScreen;
  Vector2 topLeft = toScreen.Apply({left, top});
  // Drawn at the size it was rasterised at: copy the pixels.
  if (toScreen.Upright() && std::fabs(toScreen.a - scale) < 1e-3f &&
      std::fabs(toScreen.d + scale) < 1e-3f) {
    target.DrawImage(*picture_, {0, 0, picture_->width(), picture_->height()},
                     {std::round(topLeft.x), std::round(topLeft.y), w, h}, tint,
                     TextureFilter::Nearest);
    return;
  }
  // Under other transforms the picture is resampled as a quad, with v running from 0 at its bottom
  // edge to 1 at its top.
  RasterVertex quad[4] = {{toScreen.Apply({left, bottom}), {0, 0}},
                          {topLeft, {0, 1}},
                          {toScreen.Apply({right, top}), {1, 1}},
                          {toScreen.Apply({right, bottom}), {1, 0}}};
  target.DrawQuad(quad, {picture_.get(), TextureWrap::Clamp, TextureFilter::Bilinear}, tint);
}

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
