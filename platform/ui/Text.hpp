#pragma once
// A UI label: rich text (RichText.hpp) in a font, laid out in the element's rectangle
// (TextLayout.hpp). Sizes are canvas units; the glyphs are drawn at the canvas's scale, so they
// stay sharp on any screen. The picture of the label is kept until its text, style or size
// changes; fading its alpha does not draw the glyphs again.
//
// However long the text, the picture holds only what shows: lines that overlap the box (drawn
// whole), and of them only what lies on the target's visible area. A text longer than
// kMaxCharacters is cut there, with one warning naming the label.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Font.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/TextLayout.hpp"

template <typename T>
class TypeBuilder;

// What a label will show, so its glyphs can be rasterised before its first frame (PaintAhead.hpp).
struct TextAhead {
  std::shared_ptr<const Font> font;  // none: the default font
  std::string text;
  int fontSize = 40;
  TextBox box;     // in canvas units
  float scale = 1; // screen pixels per canvas unit
  // Rasterises the glyphs of the lines it lays out into the font's cache (nothing else is kept);
  // how many it had not kept.
  int Prepare() const;
};

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  std::shared_ptr<const Font> font;  // none: the default font
  int fontSize = 40;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  float lineSpacing = 1;

  static constexpr size_t kMaxCharacters = 4000;  // code points
  // Cuts UTF-8 text to kMaxCharacters; the count it had when it was longer, else 0.
  static size_t CutToLimit(std::string& utf8);

  void Draw(Rasterizer& target, const UiElement& element) const override;
  // This label showing `shown` where it is laid out now; none outside a canvas.
  std::optional<TextAhead> Ahead(std::string shown) const;

  // What the label last drew, in box pixels; null when it showed nothing.
  const Texture* picture() const { return picture_.get(); }

  static void Reflect(TypeBuilder<Text>& t);

 private:
  // What the cached picture was drawn from, besides the text.
  struct Style {
    const Font* font = nullptr;
    int fontSize = 0;
    Color color;
    TextAnchor alignment{};
    HorizontalWrapMode wrap{};
    float lineSpacing = 0, width = 0, height = 0, scale = 0;
    bool operator==(const Style&) const = default;
  };
  // Lays the text out again; the picture is drawn anew at the next Rasterise.
  void Layout(const Font& face, const Style& style) const;
  // The picture of what of the laid-out text lies in `window` (box pixels).
  void Rasterise(const Font& face, PixelRect window) const;

  mutable std::string drawnText_;
  mutable Style drawnStyle_;
  mutable std::vector<PlacedText> pieces_;    // the laid-out pieces with ink, in lines on the box
  mutable PixelRect inkBounds_;               // where they can put ink, in box pixels
  mutable PixelRect drawnWindow_;             // what of them the picture holds
  mutable std::shared_ptr<Texture> picture_;  // null when the label shows nothing
  mutable Vector2 pictureOffset_;             // its top-left corner from the box's, in pixels
};
