/*
 * Writes textures and drawn frames to PNG files in a temporary folder and loads them back to
 * compare size and pixels. Failures must come back as a false result or an error text, with one
 * logged line for a screenshot.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/render/PngFile.hpp"
#include "platform/render/Screenshot.hpp"
#include "tests/platform/render/RenderFixture.hpp"

class ScreenshotTest : public RenderTest {};

TEST_F(ScreenshotTest, APngKeepsEveryPixelAndItsAlpha) {
  Texture picture(3, 2);
  picture.SetPixel(0, 0, {255, 0, 0, 255});
  picture.SetPixel(1, 0, {0, 128, 255, 7});
  // The colour under an alpha of 0 has to survive too, which storing colours multiplied by alpha
  // would lose.
  picture.SetPixel(2, 1, {1, 2, 3, 0});
  TempDir dir;
  std::string error;
  ASSERT_TRUE(PngFile::Save(picture, dir.path() / "p.png", error)) << error;
  PngFile::Loaded loaded = PngFile::Load(dir.path() / "p.png");
  ASSERT_TRUE(loaded.texture) << loaded.error;
  EXPECT_EQ(loaded.texture->width(), 3);
  EXPECT_EQ(loaded.texture->height(), 2);
  EXPECT_EQ(loaded.texture->pixels(), picture.pixels());
}

TEST_F(ScreenshotTest, SavesTheDrawnFrameAtTheScreenSize) {
  AddSprite("Red", Solid(20, 20, kOpaqueRed), {0, 0, 0});
  TempDir dir;
  auto file = dir.path() / "shots" / "frame.png";  // the folder is made
  ASSERT_TRUE(Screenshot::Save(engine, file)) << log.Joined();
  // No temporary file may remain beside the finished picture.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "shots" / "frame.png.tmp"));
  PngFile::Loaded shot = PngFile::Load(file);
  ASSERT_TRUE(shot.texture) << shot.error;
  EXPECT_EQ(shot.texture->width(), kWidth);
  EXPECT_EQ(shot.texture->height(), kHeight);
  // The 20 x 20 sprite is centred on the world origin, pixel (50, 100).
  EXPECT_EQ(shot.texture->GetPixel(50, 100), kOpaqueRed);
  EXPECT_EQ(shot.texture->GetPixel(5, 5), kOpaqueBlack);
}

TEST_F(ScreenshotTest, AFileThatCannotBeWrittenIsOneErrorLine) {
  TempDir dir;
  std::ofstream(dir.path() / "plain") << "a file, not a folder";
  // The parent of this path is an ordinary file, so no folder can be made there.
  EXPECT_FALSE(Screenshot::Save(engine, dir.path() / "plain" / "frame.png"));
  EXPECT_EQ(log.Count("Screenshot '", LogLevel::Error), 1) << log.Joined();

  PngFile::Loaded missing = PngFile::Load(dir.path() / "none.png");
  EXPECT_FALSE(missing.texture);
  EXPECT_FALSE(missing.error.empty());
}
