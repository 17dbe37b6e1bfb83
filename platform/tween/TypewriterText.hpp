#pragma once
// A rich-text string typed out one visible character (UTF-8 code point) at a time. Tags such as
// <size=60> or <color=#fff> are not typed: a tag comes whole, together with the first character
// after it, and the tags still open at the cut are closed there, so every prefix is valid rich
// text. A tag that is never closed comes whole as well and is left as it is.

#include <cstddef>
#include <string>
#include <vector>

class TypewriterText {
 public:
  explicit TypewriterText(std::string text);

  // Visible characters.
  int size() const { return static_cast<int>(cuts_.size()); }
  // The first `count` visible characters with their tags; from size() on, the whole text.
  std::string Prefix(int count) const;

 private:
  struct Pair {  // an opening tag and the tag that closes it, as byte offsets
    size_t openEnd, closeBegin, closeEnd;
  };
  std::string text_;
  std::vector<size_t> cuts_;  // byte offset just after each visible character
  std::vector<Pair> pairs_;   // in the order they open
};
