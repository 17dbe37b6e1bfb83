#pragma once
// Frame pixels (r, g, b, a bytes) copied to a 32-bit window surface that keeps blue, green, red
// and then alpha or padding, as X11's usual visual does: only red and blue change places, which
// this loop does several times faster than SDL's general conversion.

#include <cstdint>

#include "platform/render/Texture.hpp"

// Copies `width` x `height` pixels; pitches are in bytes.
void CopySwappingRedBlue(const Color32* from, int fromPitch, uint8_t* to, int toPitch, int width, int height);
