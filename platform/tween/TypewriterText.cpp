/*
 * Parses the text once, in the constructor, so that a prefix needs just a cut and some closing
 * tags. Each visible character leaves the byte offset of its end, and each matched tag pair its
 * three offsets. Prefix looks up the cut by count and closes the pairs open there.
 */
#include "platform/tween/TypewriterText.hpp"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

struct TagToken {
  size_t length = 0;  // 0: not a tag
  bool closing = false;
  std::string_view name;
};

// A tag is "<name>", "<name=value>", "<name attributes>" or "</name>", with a name of letters;
// anything else that starts with '<' is text ("a < b", "<3").
TagToken ReadTag(std::string_view text, size_t at) {
  TagToken tag;
  size_t i = at + 1;
  if (i < text.size() && text[i] == '/') {
    tag.closing = true;
    ++i;
  }
  size_t nameBegin = i;
  while (i < text.size() && IsLetter(text[i])) ++i;
  // Text that ends within the name is no tag: the length stays 0 and the '<' is typed as a
  // character.
  if (i == nameBegin || i >= text.size()) return tag;
  tag.name = text.substr(nameBegin, i - nameBegin);
  if (text[i] != '>') {
    if (tag.closing || (text[i] != '=' && text[i] != ' ')) return tag;
    while (i < text.size() && text[i] != '>' && text[i] != '<' && text[i] != '\n') ++i;
    if (i >= text.size() || text[i] != '>') return tag;
  }
  tag.length = i + 1 - at;
  return tag;
}

}  // namespace

TypewriterText::TypewriterText(std::string text) : text_(std::move(text)) {
  struct Open {
    std::string_view name;
    size_t openEnd;
  };
  std::vector<Open> open;
  std::string_view view = text_;
  size_t i = 0;
  while (i < view.size()) {
    if (view[i] == '<') {
      TagToken tag = ReadTag(view, i);
      if (tag.length > 0) {
        size_t end = i + tag.length;
        if (!tag.closing) {
          open.push_back({tag.name, end});
        } else {
          auto match = std::find_if(open.rbegin(), open.rend(),
                                    [&](const Open& o) { return SameName(o.name, tag.name); });
          if (match != open.rend()) {
            pairs_.push_back({match->openEnd, i, end});
            // The base of the next reverse iterator points at the match itself, so the match is
            // erased too.
            open.erase(std::next(match).base(), open.end());  // tags opened inside stay unclosed
          }
        }
        i = end;
        continue;
      }
    }
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are taken along with its first
    // byte.
    size_t next = i + 1;
    while (next < view.size() && (static_cast<unsigned char>(view[next]) & 0xC0) == 0x80) ++next;
    cuts_.push_back(next);
    i = next;
  }
  // Pairs were added as they closed; sorted by opening, they let Prefix walk backwards and close
  // the innermost first.
  std::sort(pairs_.begin(), pairs_.end(),
            [](const Pair& a, const Pair& b) { return a.openEnd < b.openEnd; });
}

std::string TypewriterText::Prefix(int count) const {
  if (count >= size()) return text_;
  size_t cut = count <= 0 ? 0 : cuts_[static_cast<size_t>(count - 1)];
  std::string out = text_.substr(0, cut);
  // With "Hi" at the start inside a b tag pair, the offsets are 3, 5 and 9. A count of 1 cuts at
  // 4, inside the pair; a cut at 5 equals closeBegin, so the closing tag is still missing there
  // too.
  for (auto it = pairs_.rbegin(); it != pairs_.rend(); ++it)
    if (it->openEnd <= cut && cut <= it->closeBegin)
      out.append(text_, it->closeBegin, it->closeEnd - it->closeBegin);
  return out;
}
