#pragma once
// Lines of rich text laid out in a box: word wrapping (a word too long for a line is broken
// between characters), hard line breaks at '\n', line heights from the tallest run of each line
// times the line spacing, and the alignment of the lines in the box. Units are pixels of the
// target; y runs down from the top of the box. The text may run out of the box (an overflowing
// line, more lines than fit); it is placed all the same, and the label decides what shows.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/RichText.hpp"

// What laying out needs to know of a font at a pixel size.
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  virtual float Advance(std::string_view utf8, int size) const = 0;
  virtual float LineHeight(int size) const = 0;
  virtual float Ascent(int size) const = 0;
};

// Authored by name: "UpperLeft", "MiddleCenter", "LowerRight", ...
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// "Wrap": lines break to fit the box's width; "Overflow": only at '\n'.
enum class HorizontalWrapMode { Wrap, Overflow };

struct TextBox {
  float width = 0, height = 0;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode wrapMode = HorizontalWrapMode::Wrap;
  float lineSpacing = 1;
};

// A piece of one run on one line. Its glyphs sit on the baseline; `x` is where its advance starts.
struct PlacedText {
  std::string text;
  int size = 0;
  Color color;
  float x = 0, baseline = 0, width = 0;
  size_t line = 0;  // index into TextBlock::lines
};

struct TextLine {
  float top = 0, height = 0, width = 0;
};

struct TextBlock {
  std::vector<PlacedText> pieces;
  std::vector<TextLine> lines;
};

TextBlock LayoutText(std::span<const TextRun> runs, const TextBox& box, const TextMetrics& metrics);
