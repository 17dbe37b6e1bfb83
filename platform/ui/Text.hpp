#pragma once
// A UI label: rich text (RichText.hpp) in a font, laid out in the element's rectangle
// (TextLayout.hpp). Sizes are canvas units; the glyphs are drawn at the canvas's scale, so they
// stay sharp on any screen. The picture of the label is kept until its text, style or size
// changes; fading its alpha does not draw the glyphs again.

#include <memory>
#include <string>

#include "platform/render/Font.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/TextLayout.hpp"

template <typename T>
class TypeBuilder;

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  std::shared_ptr<const Font> font;  // none: the default font
  int fontSize = 40;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  float lineSpacing = 1;

  void Draw(Rasterizer& target, const UiElement& element) const override;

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
  void Render(const Font& face, const Style& style) const;

  mutable std::string drawnText_;
  mutable Style drawnStyle_;
  mutable std::shared_ptr<Texture> picture_;  // null when the label shows nothing
  mutable Vector2 pictureOffset_;             // its top-left corner from the box's, in pixels
};
