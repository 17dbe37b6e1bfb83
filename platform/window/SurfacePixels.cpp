#include "platform/window/SurfacePixels.hpp"

#include <cstring>

void CopySwappingRedBlue(const Color32* from, int fromPitch, uint8_t* to, int toPitch, int width, int height) {
  const auto* source = reinterpret_cast<const uint8_t*>(from);
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = source + static_cast<std::ptrdiff_t>(y) * fromPitch;
    uint8_t* out = to + static_cast<std::ptrdiff_t>(y) * toPitch;
    for (int x = 0; x < width; ++x) {
      uint32_t p;
      std::memcpy(&p, in + 4 * x, 4);
      // Red and blue, bytes 0 and 2 on the little-endian machines the window uses it on.
      p = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
      std::memcpy(out + 4 * x, &p, 4);
    }
  }
}
