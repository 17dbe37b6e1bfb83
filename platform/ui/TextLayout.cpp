/*
 * Styled runs become positioned pieces in three passes: Tokenize cuts them into words, spaces and
 * newlines, LineBuilder::Add fills lines from those, and Place turns the finished lines into
 * coordinates. Alignment waits for Place, because it needs the final line widths and the height of
 * the whole block. Tokens and items are views into the runs' text, so the runs must outlive the
 * builder; Place copies the characters out.
 */
#include "platform/ui/TextLayout.hpp"

#include <algorithm>

namespace {

enum class TokenKind { Word, Space, Newline };

struct Token {
  TokenKind kind;
  size_t run;
  std::string_view text;
};

// A piece of a run added to a line.
struct Item {
  size_t run;
  std::string_view text;
  float width;
  bool space;
};

// Goes by the lead byte alone. A byte that cannot lead a sequence counts as 1, so the caller's
// loop still advances, and a sequence cut short is clamped: 0xE2 as the last byte gives 1, not 3.
size_t CodePointLength(std::string_view text, size_t at) {
  auto lead = static_cast<unsigned char>(text[at]);
  size_t length = lead < 0x80             ? 1
                  : (lead & 0xE0) == 0xC0 ? 2
                  : (lead & 0xF0) == 0xE0 ? 3
                  : (lead & 0xF8) == 0xF0 ? 4
                                          : 1;
  return std::min(length, text.size() - at);
}

// A token stays within one run, so a word whose style changes midway gives two Word tokens in a
// row. Consecutive spaces form one token, but each '\n' is its own.
std::vector<Token> Tokenize(std::span<const TextRun> runs) {
  std::vector<Token> tokens;
  for (size_t r = 0; r < runs.size(); ++r) {
    std::string_view text = runs[r].text;
    size_t at = 0;
    while (at < text.size()) {
      char c = text[at];
      if (c == '\n') {
        tokens.push_back({TokenKind::Newline, r, text.substr(at, 1)});
        ++at;
        continue;
      }
      bool space = c == ' ';
      size_t end = at;
      while (end < text.size() && text[end] != '\n' && (text[end] == ' ') == space) ++end;
      tokens.push_back({space ? TokenKind::Space : TokenKind::Word, r, text.substr(at, end - at)});
      at = end;
    }
  }
  return tokens;
}

class LineBuilder {
 public:
  LineBuilder(std::span<const TextRun> runs, const TextBox& box, const TextMetrics& metrics)
      : runs_(runs), box_(box), metrics_(metrics) {}

  void Add(const std::vector<Token>& tokens) {
    size_t i = 0;
    while (i < tokens.size()) {
      const Token& token = tokens[i];
      // Kept for newlines too, so that an empty line can take its height from the run that ended
      // it.
      lastSize_ = runs_[token.run].size;
      if (token.kind == TokenKind::Newline) {
        Finish(false);
        ++i;
      } else if (token.kind == TokenKind::Space) {
        // Spaces left at the end of a line when it wraps are dropped there (Finish).
        Push(token, Measure(token), true);
        ++i;
      } else {
        // Word tokens in a row are parts of one word and are measured together; otherwise a line
        // could break where only the style changes.
        size_t end = i;
        float width = 0;
        while (end < tokens.size() && tokens[end].kind == TokenKind::Word)
          width += Measure(tokens[end++]);
        AddWord(std::span(tokens).subspan(i, end - i), width);
        i = end;
      }
    }
    // A text ending in '\n' ends with an empty line; one ending where a line wrapped does not.
    if (!line_.empty() || !wrapped_) Finish(false);
  }

  TextBlock Place() const {
    TextBlock block;
    float spacing = std::max(box_.lineSpacing, 0.0f);
    float top = 0, blockHeight = 0;
    for (const Line& line : lines_) {
      block.lines.push_back({top, line.height, line.width});
      blockHeight = top + line.height;
      // Spacing scales the step to the next line, not the last line's own height: two lines of 20
      // at spacing 1.5 have tops 0 and 30 and a block height of 50.
      top += line.height * spacing;
    }
    // Relies on TextAnchor listing its values row by row, three to a row: MiddleRight is 5, so
    // column 2, row 1.
    int column = static_cast<int>(box_.alignment) % 3, row = static_cast<int>(box_.alignment) / 3;
    // Negative when the text is taller than the box: a block of 140 in a height of 100 starts at
    // -20 when centred and spills equally at both ends.
    float offsetY = row == 0 ? 0 : (box_.height - blockHeight) * (row == 1 ? 0.5f : 1.0f);
    for (size_t l = 0; l < lines_.size(); ++l) {
      TextLine& placed = block.lines[l];
      placed.top += offsetY;
      float x = column == 0 ? 0 : (box_.width - placed.width) * (column == 1 ? 0.5f : 1.0f);
      float baseline = placed.top + lines_[l].ascent;
      const Item* previous = nullptr;
      for (const Item& item : lines_[l].items) {
        // Neighbouring pieces of one run are drawn as one, which keeps their kerning.
        if (previous && previous->run == item.run &&
            previous->text.data() + previous->text.size() == item.text.data()) {
          block.pieces.back().text += item.text;
          block.pieces.back().width += item.width;
        } else {
          const TextRun& run = runs_[item.run];
          block.pieces.push_back(
              {std::string(item.text), run.size, run.color, x, baseline, item.width, l});
        }
        x += item.width;
        previous = &item;
      }
    }
    return block;
  }

 private:
  struct Line {
    std::vector<Item> items;
    float width = 0, height = 0, ascent = 0;
  };

  float Measure(const Token& token) const {
    return metrics_.Advance(token.text, runs_[token.run].size);
  }

  // The 0.01 absorbs rounding in the summed advances, so text exactly as wide as the box does not
  // wrap.
  bool Fits(float width) const {
    return box_.wrapMode == HorizontalWrapMode::Overflow || advance_ + width <= box_.width + 0.01f;
  }

  // Tries the current line, then a fresh one, then splits. In a box 50 wide, a word of seven
  // 10-wide characters ends up as five on one line and two on the next.
  void AddWord(std::span<const Token> parts, float width) {
    // Tests hasWord_ because a line of spaces alone would be stripped by Finish and leave an empty
    // line above the word.
    if (!Fits(width) && hasWord_) Finish(true);
    if (Fits(width)) {
      for (const Token& part : parts) Push(part, Measure(part), false);
      return;
    }
    // Longer than a whole line: break it between characters.
    for (const Token& part : parts) {
      for (size_t at = 0; at < part.text.size();) {
        size_t length = CodePointLength(part.text, at);
        Token glyph{TokenKind::Word, part.run, part.text.substr(at, length)};
        float advance = Measure(glyph);
        // An empty line takes the character even if it is wider than the box, so a very narrow box
        // gets one character per line without empty lines between.
        if (!Fits(advance) && !line_.empty()) Finish(true);
        Push(glyph, advance, false);
        at += length;
      }
    }
  }

  void Push(const Token& token, float width, bool space) {
    line_.push_back({token.run, token.text, width, space});
    advance_ += width;
    hasWord_ = hasWord_ || !space;
  }

  void Finish(bool wrapped) {
    Line line;
    // Spaces at the end of a line take no room in its alignment.
    while (!line_.empty() && line_.back().space) line_.pop_back();
    line.items = std::move(line_);
    line_.clear();
    advance_ = 0;
    hasWord_ = false;
    for (const Item& item : line.items) {
      int size = runs_[item.run].size;
      line.width += item.width;
      line.height = std::max(line.height, metrics_.LineHeight(size));
      line.ascent = std::max(line.ascent, metrics_.Ascent(size));
    }
    // Also reached by a line that held only spaces, since they were dropped above.
    if (line.items.empty()) {
      line.height = metrics_.LineHeight(lastSize_);
      line.ascent = metrics_.Ascent(lastSize_);
    }
    lines_.push_back(std::move(line));
    wrapped_ = wrapped;
  }

  std::span<const TextRun> runs_;
  const TextBox& box_;
  const TextMetrics& metrics_;
  std::vector<Item> line_;  // the line being filled
  float advance_ = 0;
  bool hasWord_ = false;
  std::vector<Line> lines_;
  bool wrapped_ = false;
  int lastSize_ = 0;
};

}  // namespace

TextBlock LayoutText(std::span<const TextRun> runs, const TextBox& box,
                     const TextMetrics& metrics) {
  if (runs.empty()) return {};
  LineBuilder builder(runs, box, metrics);
  builder.Add(Tokenize(runs));
  return builder.Place();
}
