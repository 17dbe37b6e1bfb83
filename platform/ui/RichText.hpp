#pragma once
// Rich-text labels: the text split into runs of one size and colour.
//
// Tags: <size=N>...</size> (N whole pixels, 1 to 1024), <color=#rrggbb> or <color=#rrggbbaa>
// ...</color>, <b>...</b> and <i>...</i> (taken out; drawn in the regular face). Tags nest; a
// closing tag ends the innermost open tag of its kind. A tag left open runs to the end of the
// text ("Level 1<size=30>(in doc: 12)" is a valid label). Anything else between < and > — an
// unknown tag, a bad value, a closing tag with nothing open — is text and shows as written.

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector.hpp"

struct TextRun {
  std::string text;
  int size = 0;
  Color color;
  bool operator==(const TextRun&) const = default;
};

// Runs in reading order; neighbours differ in size or colour, and none is empty.
std::vector<TextRun> ParseRichText(std::string_view text, int size, Color color);
