/*
 * Checks Texture's edge handling and its record of changes: writes gather into one rectangle, and
 * Apply publishes it under a new version for readers that remember the last one they saw.
 */
#include <gtest/gtest.h>

#include "platform/render/Texture.hpp"

TEST(TextureTest, PixelsReadBackAndReadsOutsideClampToTheEdge) {
  Texture t(4, 3, {1, 2, 3, 4});
  t.SetPixel(3, 2, {9, 9, 9, 9});
  t.SetPixel(7, 7, {5, 5, 5, 5});  // ignored
  EXPECT_EQ(t.GetPixel(3, 2), (Color32{9, 9, 9, 9}));
  EXPECT_EQ(t.GetPixel(10, 10), (Color32{9, 9, 9, 9}));
  EXPECT_EQ(t.GetPixel(-1, 0), (Color32{1, 2, 3, 4}));
  // The texture needs 4 x 3 = 12 pixels, so a list of 5 is rejected.
  EXPECT_THROW(t.SetPixels(std::vector<Color32>(5)), std::invalid_argument);
}

TEST(TextureTest, ApplyPublishesTheUnionOfTheWritesSinceTheLastApply) {
  Texture t(64, 64);
  uint64_t start = t.version();
  t.SetPixel(10, 10, {});
  t.SetPixel(12, 15, {});
  t.Apply();
  EXPECT_EQ(t.version(), start + 1);
  // Columns 10 to 12 and rows 10 to 15, both ends included, give 3 x 6.
  EXPECT_EQ(t.ChangedSince(start), (PixelRect{10, 10, 3, 6}));
  EXPECT_EQ(t.ChangedSince(t.version()), PixelRect{})
      << "nothing new for an uploader that is current";

  t.MarkDirty({0, 0, 2, 2});
  t.Apply();
  EXPECT_EQ(t.ChangedSince(start + 1), (PixelRect{0, 0, 2, 2}));
  EXPECT_EQ(t.ChangedSince(start), (PixelRect{0, 0, 64, 64})) << "two versions behind: everything";

  t.Apply();
  EXPECT_EQ(t.ChangedSince(start + 2), PixelRect{}) << "an Apply without writes changes nothing";
}
