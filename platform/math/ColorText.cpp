/*
 * Parses a hex colour two digits at a time into channels from 0 to 1. "#ff8000" gives 1, 128/255
 * (about 0.502) and 0.
 */
#include "platform/math/ColorText.hpp"

#include <array>

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool ParseHexColor(std::string_view text, Color& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  // Alpha starts at 1 because the seven-character form ends the loop after three channels.
  std::array<float, 4> channels{0, 0, 0, 1};
  for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    int high = HexDigit(text[1 + i * 2]), low = HexDigit(text[2 + i * 2]);
    if (high < 0 || low < 0) return false;
    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  // Written only after all digits have passed, so a bad one leaves out as it was.
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}
