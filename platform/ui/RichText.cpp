/*
 * Splits marked-up text into styled runs in one left-to-right scan. ParseRichText stops at each
 * '<' and ReadTag decides whether a valid tag starts there. Stacks of sizes and colours hold the
 * styles in force, and accepted tags push or pop them. A rejected tag stays part of the pending
 * plain text, which is written out at the next accepted tag or at the end.
 */
#include "platform/ui/RichText.hpp"

#include <charconv>
#include <optional>

namespace {

constexpr int kMaxSize = 1024;

enum class TagKind { Size, Color, Bold, Italic };

struct Tag {
  TagKind kind;
  bool closing = false;
  int size = 0;
  Color color;
  size_t length = 0;  // of the whole tag, brackets included
};

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

std::optional<Color> ParseHexColor(std::string_view value) {
  if (value.size() != 7 && value.size() != 9) return std::nullopt;
  if (value[0] != '#') return std::nullopt;
  float channels[4] = {1, 1, 1, 1};
  // Each step reads one channel's two digits: i = 2 takes value[3] and value[4] into channel 1,
  // and the digits 80 become 128 / 255. Without an alpha pair, channel 3 keeps its 1.
  for (size_t i = 0; i + 1 < value.size(); i += 2) {
    auto high = HexDigit(value[i + 1]), low = HexDigit(value[i + 2]);
    if (!high || !low) return std::nullopt;
    channels[i / 2] = static_cast<float>(*high * 16 + *low) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::optional<int> ParseSize(std::string_view value) {
  int size = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
  // The number must use up the whole value, so "30px" is refused, and an overflowing number comes
  // back as an error. Out-of-range sizes reject the tag; they are not clamped.
  if (error != std::errc() || end != value.data() + value.size() || size < 1 || size > kMaxSize)
    return std::nullopt;
  return size;
}

// The tag starting at text[at] == '<', or nothing when it is not one we know.
std::optional<Tag> ReadTag(std::string_view text, size_t at) {
  // The first '>' ends the candidate even when another '<' lies between. Such a body is rejected,
  // and the scan goes on to the inner '<'.
  size_t close = text.find('>', at);
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view body = text.substr(at + 1, close - at - 1);
  Tag tag{};
  tag.length = close - at + 1;
  if (!body.empty() && body[0] == '/') {
    tag.closing = true;
    body.remove_prefix(1);
  }
  size_t equals = body.find('=');
  // Without an '=' the position is npos, and substr then takes the whole body as the name.
  std::string_view name = body.substr(0, equals);
  std::optional<std::string_view> value;
  if (equals != std::string_view::npos) value = body.substr(equals + 1);
  if (tag.closing && value) return std::nullopt;

  if (name == "b" || name == "i") {
    if (value) return std::nullopt;
    tag.kind = name == "b" ? TagKind::Bold : TagKind::Italic;
    return tag;
  }
  if (name == "size") {
    tag.kind = TagKind::Size;
    if (tag.closing) return tag;
    auto size = value ? ParseSize(*value) : std::nullopt;
    if (!size) return std::nullopt;
    tag.size = *size;
    return tag;
  }
  if (name == "color") {
    tag.kind = TagKind::Color;
    if (tag.closing) return tag;
    auto color = value ? ParseHexColor(*value) : std::nullopt;
    if (!color) return std::nullopt;
    tag.color = *color;
    return tag;
  }
  return std::nullopt;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, int size, Color color) {
  // The caller's style is the bottom entry of each stack and is never popped, so back() is always
  // valid.
  std::vector<int> sizes{size};
  std::vector<Color> colors{color};
  int bold = 0, italic = 0;
  std::vector<TextRun> runs;
  auto append = [&](std::string_view piece) {
    if (piece.empty()) return;
    // Bold and italic tags leave size and colour unchanged, so the text on both sides of one joins
    // into a single run.
    if (!runs.empty() && runs.back().size == sizes.back() && runs.back().color == colors.back())
      runs.back().text += piece;
    else
      runs.push_back({std::string(piece), sizes.back(), colors.back()});
  };

  size_t plainFrom = 0;
  for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    auto tag = ReadTag(text, at);
    if (!tag) continue;
    // A closing tag needs an open one of its kind; the outermost style cannot be closed.
    int& depth = tag->kind == TagKind::Bold ? bold : italic;
    // Counts the open tags of this kind, leaving out the caller's entry on the stacks. For size
    // and colour tags depth refers to italic but is not used.
    size_t open = tag->kind == TagKind::Size    ? sizes.size() - 1
                  : tag->kind == TagKind::Color ? colors.size() - 1
                                                : static_cast<size_t>(depth);
    if (tag->closing && open == 0) continue;
    // Written out before the switch, so the text ahead of the tag keeps the style that was in
    // force there.
    append(text.substr(plainFrom, at - plainFrom));
    switch (tag->kind) {
      case TagKind::Size:
        if (tag->closing)
          sizes.pop_back();
        else
          sizes.push_back(tag->size);
        break;
      case TagKind::Color:
        if (tag->closing)
          colors.pop_back();
        else
          colors.push_back(tag->color);
        break;
      case TagKind::Bold:
      case TagKind::Italic:
        depth += tag->closing ? -1 : 1;
        break;
    }
    plainFrom = at + tag->length;
    // The loop searches from at + 1, so stepping back one resumes right behind the tag: a tag of
    // length 3 at 5 gives plainFrom 8 and at 7.
    at = plainFrom - 1;
  }
  append(text.substr(plainFrom));
  return runs;
}
