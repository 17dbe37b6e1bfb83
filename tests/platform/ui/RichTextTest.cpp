/*
 * Checks how a string with size, colour and style tags is cut into runs of text, each with its own
 * size and colour. Each result is flattened into short strings, so that a whole list of runs can
 * be compared and printed at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/RichText.hpp"

namespace {

// The colour passed in as the default; a run that still has it gets no suffix in the descriptions.
constexpr Color kInk{0.2f, 0.2f, 0.2f, 1};
constexpr Color kRed{1, 0, 0, 1};

// Runs written as "text@size" and, for coloured ones, "text@size#red".
std::vector<std::string> Describe(const std::vector<TextRun>& runs) {
  // Alpha counts in the comparison, so a half-transparent red comes out as "#other" and not as
  // "#red".
  std::vector<std::string> out;
  for (const TextRun& run : runs) {
    std::string d = run.text + "@" + std::to_string(run.size);
    if (run.color == kRed)
      d += "#red";
    else if (!(run.color == kInk))
      d += "#other";
    out.push_back(d);
  }
  return out;
}

}  // namespace

TEST(RichTextTest, TagsSplitTheTextIntoRuns) {
  struct Case {
    const char* text;
    std::vector<std::string> runs;
  };
  // Size and colour are tracked apart: closing a size while a colour opened inside it is still
  // open leaves that colour on. Bold and italic tags vanish without starting a new run.
  const Case cases[] = {
      {"plain", {"plain@40"}},
      {"", {}},
      {"a<size=60>b</size>c", {"a@40", "b@60", "c@40"}},
      {"<size=60>x<size=20>y</size>z</size>w", {"x@60", "y@20", "z@60", "w@40"}},
      // A tag left open runs to the end, as the level list writes its labels.
      {"Level 1<size=30>( level in doc:12)", {"Level 1@40", "( level in doc:12)@30"}},
      {"<color=#ff0000>red</color> ink", {"red@40#red", " ink@40"}},
      {"<color=#FF000080>half</color>", {"half@40#other"}},
      {"<b>bold</b> and <i>it</i>", {"bold and it@40"}},
      {"<size=50><color=#ff0000>both</size> red", {"both@50#red", " red@40#red"}},
      // Not tags: shown as written.
      {"a<u>b</u>", {"a<u>b</u>@40"}},
      {"x</size>y", {"x</size>y@40"}},
      {"<size=big>x", {"<size=big>x@40"}},
      {"<size=0>x<size=2000>y", {"<size=0>x<size=2000>y@40"}},
      {"<color=red>x", {"<color=red>x@40"}},
      {"1 < 2 and 3 > 2", {"1 < 2 and 3 > 2@40"}},
      {"tail <size=", {"tail <size=@40"}},
      {"<b=1>x</b >", {"<b=1>x</b >@40"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Describe(ParseRichText(c.text, 40, kInk)), c.runs) << c.text;
}

TEST(RichTextTest, AColourTagCarriesItsAlpha) {
  auto runs = ParseRichText("<color=#00ff0080>g", 10, kInk);
  ASSERT_EQ(runs.size(), 1u);
  // The last two hex digits are the alpha: 80 is 128 of 255, just over a half.
  EXPECT_EQ(runs[0].color, Color(0, 1, 0, 128 / 255.0f));
}
