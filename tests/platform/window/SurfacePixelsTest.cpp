// The window's fast copy gives the bytes SDL's own conversion gives, for the surface formats it
// is used on, and writes nothing outside the rectangle.

#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/window/SurfacePixels.hpp"

namespace {

TEST(SurfacePixelsTest, TheCopyMatchesSdlsConversionInsideTheRectangleAndTouchesNothingElse) {
  constexpr int kWidth = 7, kHeight = 3, kFromPitch = 9 * 4, kToPitch = 10 * 4;
  std::vector<Color32> from(9 * kHeight);
  for (size_t i = 0; i < from.size(); ++i)
    from[i] = {static_cast<uint8_t>(i * 37), static_cast<uint8_t>(i * 11 + 3), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 5)};
  for (uint32_t format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
    SCOPED_TRACE(SDL_GetPixelFormatName(format));
    std::vector<uint8_t> ours(kToPitch * kHeight, 0xAB), sdls(kToPitch * kHeight, 0xAB);
    CopySwappingRedBlue(from.data(), kFromPitch, ours.data(), kToPitch, kWidth, kHeight);
    ASSERT_EQ(SDL_ConvertPixels(kWidth, kHeight, SDL_PIXELFORMAT_RGBA32, from.data(), kFromPitch, format, sdls.data(), kToPitch), 0);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kToPitch; ++x) {
        size_t at = static_cast<size_t>(y * kToPitch + x);
        if (x >= kWidth * 4) EXPECT_EQ(ours[at], 0xAB) << "past the rectangle, row " << y;
        // The padding byte of a surface without alpha is not shown: only the colours must agree.
        else if (format == SDL_PIXELFORMAT_ARGB8888 || x % 4 != 3) EXPECT_EQ(ours[at], sdls[at]) << x << "," << y;
      }
  }
}

}  // namespace
