/*
 * Checks how rich text is broken into lines and placed in a box, using made-up font metrics so
 * that widths and heights can be worked out by hand. Layout parses the text into runs and lays
 * them out; the tests then compare the lines and pieces of the resulting block with exact numbers.
 * At size 20 a character is 10 wide, a line is 20 tall and its baseline lies 16 below its top.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/TextLayout.hpp"

namespace {

// Every character is half the size wide; lines are the size tall with the baseline at 80%.
class FixedMetrics : public TextMetrics {
 public:
  float Advance(std::string_view utf8, int size) const override {
    float characters = 0;
    // Continuation bytes add nothing, so "héllo" is six bytes but five characters, 50 wide at size
    // 20.
    for (unsigned char c : utf8) characters += (c & 0xC0) != 0x80;  // UTF-8 lead bytes
    return characters * static_cast<float>(size) / 2;
  }
  float LineHeight(int size) const override { return static_cast<float>(size); }
  float Ascent(int size) const override { return static_cast<float>(size) * 0.8f; }
};

TextBlock Layout(const std::string& text, TextBox box, int size = 20) {
  FixedMetrics metrics;
  auto runs = ParseRichText(text, size, Color::White());
  return LayoutText(runs, box, metrics);
}

// The text of each line, pieces joined.
std::vector<std::string> Lines(const TextBlock& block) {
  // Sized by the block's lines and not by its pieces, so a line without text stays in the result
  // as an empty string. A piece belongs to the line whose span holds its baseline: with tops at 0
  // and 20, baselines 16 and 36 go to the first and second line.
  std::vector<std::string> lines(block.lines.size());
  for (const PlacedText& piece : block.pieces)
    for (size_t l = 0; l < block.lines.size(); ++l)
      if (piece.baseline > block.lines[l].top &&
          piece.baseline <= block.lines[l].top + block.lines[l].height)
        lines[l] += piece.text;
  return lines;
}

}  // namespace

TEST(TextLayoutTest, WrapsAtSpacesAndBreaksWordsLongerThanALine) {
  struct Case {
    const char* text;
    HorizontalWrapMode mode;
    std::vector<std::string> lines;
  };
  // 100 pixels hold ten characters of size 20.
  const Case cases[] = {
      {"short", HorizontalWrapMode::Wrap, {"short"}},
      {"one two three four", HorizontalWrapMode::Wrap, {"one two", "three four"}},
      {"exactlyten fits", HorizontalWrapMode::Wrap, {"exactlyten", "fits"}},
      {"abcdefghijklmnopqrstuvwxy",
       HorizontalWrapMode::Wrap,
       {"abcdefghij", "klmnopqrst", "uvwxy"}},
      {"first\n\nthird", HorizontalWrapMode::Wrap, {"first", "", "third"}},
      {"ends with a break\n", HorizontalWrapMode::Wrap, {"ends with", "a break", ""}},
      {"  indented", HorizontalWrapMode::Wrap, {"  indented"}},
      {"one two three four", HorizontalWrapMode::Overflow, {"one two three four"}},
      {"héllo wörld ünïcode", HorizontalWrapMode::Wrap, {"héllo", "wörld", "ünïcode"}},
      // A word across two runs stays together.
      {"aaaa bb<size=21>bb</size>bb", HorizontalWrapMode::Wrap, {"aaaa", "bbbbbb"}},
  };
  // A line exactly as wide as the box still fits: "exactlyten" is 10 x 10 = 100. In the last case
  // "aaaa bb" takes 70 and the size 21 "bb" another 21, but the final "bb" would reach 111, so the
  // whole word moves down, not just its last run.
  for (const Case& c : cases) {
    TextBox box{100, 200, TextAnchor::UpperLeft, c.mode, 1};
    EXPECT_EQ(Lines(Layout(c.text, box)), c.lines) << c.text;
  }
}

TEST(TextLayoutTest, AlignsEachLineAndTheBlockInTheBox) {
  struct Case {
    TextAnchor alignment;
    float firstX, secondX, top;
  };
  // "abcd efgh ij": lines "abcd efgh" (90 wide) and "ij" (20 wide), 40 tall in a 100 x 100 box.
  const Case cases[] = {{TextAnchor::UpperLeft, 0, 0, 0},
                        {TextAnchor::UpperRight, 10, 80, 0},
                        {TextAnchor::MiddleCenter, 5, 40, 30},
                        {TextAnchor::LowerCenter, 5, 40, 60},
                        {TextAnchor::LowerLeft, 0, 0, 60}};
  // The expected x is the room left in the 100 wide box: 10 and 80 when right-aligned, half of
  // that when centred. The top works the same way with 100 - 40 = 60 spare: 0, 30 or 60.
  for (const Case& c : cases) {
    TextBlock block = Layout("abcd efgh ij", {100, 100, c.alignment, HorizontalWrapMode::Wrap, 1});
    ASSERT_EQ(block.lines.size(), 2u);
    EXPECT_FLOAT_EQ(block.lines[0].width, 90);  // the space it wrapped at takes no room
    EXPECT_FLOAT_EQ(block.pieces.front().x, c.firstX) << static_cast<int>(c.alignment);
    EXPECT_FLOAT_EQ(block.pieces.back().x, c.secondX) << static_cast<int>(c.alignment);
    EXPECT_FLOAT_EQ(block.lines[0].top, c.top) << static_cast<int>(c.alignment);
  }
}

TEST(TextLayoutTest, TheTallestRunSetsTheLineAndSpacingStretchesIt) {
  TextBlock block = Layout("small <size=40>BIG</size>\nnext", {400, 400}, 20);
  ASSERT_EQ(block.lines.size(), 2u);
  EXPECT_FLOAT_EQ(block.lines[0].height, 40);
  EXPECT_FLOAT_EQ(block.lines[1].top, 40);
  // Both runs of the first line share its baseline, below the big run's ascent.
  ASSERT_EQ(block.pieces.size(), 3u);
  // The ascent of size 40 is 0.8 x 40 = 32. By its own ascent the small run would sit at 16.
  EXPECT_FLOAT_EQ(block.pieces[0].baseline, 32);
  EXPECT_FLOAT_EQ(block.pieces[1].baseline, 32);
  EXPECT_EQ(block.pieces[1].size, 40);
  // "small " is six characters of 10. Its trailing space keeps its width because the line does not
  // wrap there.
  EXPECT_FLOAT_EQ(block.pieces[1].x, 6 * 10);

  block = Layout("a\nb\nc", {400, 400, TextAnchor::UpperLeft, HorizontalWrapMode::Wrap, 1.5f}, 20);
  ASSERT_EQ(block.lines.size(), 3u);
  // Spacing multiplies the step from line to line: 20 x 1.5 = 30.
  EXPECT_FLOAT_EQ(block.lines[1].top, 30);
  EXPECT_FLOAT_EQ(block.lines[2].top, 60);
}
