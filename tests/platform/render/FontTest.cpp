/*
 * Checks text measuring, rendering to a texture, and loading fonts from the content folder.
 * Measured and rendered sizes must agree, since a layout built on one is filled with the other.
 */
#include <gtest/gtest.h>

#include "platform/content/Resources.hpp"
#include "platform/render/Font.hpp"
#include "tests/platform/render/RenderFixture.hpp"

class FontTest : public RenderTest {};

TEST_F(FontTest, MeasuresAndRasterisesALineInWhiteWithCoverageAsAlpha) {
  auto font = Font::Default();
  ASSERT_TRUE(font) << log.Joined();
  TextExtent hello = font->Measure("Hello", 40), longer = font->Measure("Hello, world", 40);
  EXPECT_GT(hello.width, 40);
  EXPECT_GT(longer.width, hello.width);
  EXPECT_EQ(hello.height, longer.height);
  // Asks for more than 1.5 times the width and not exactly double, which leaves room for rounding
  // at each size.
  EXPECT_GT(font->Measure("Hello", 80).width, hello.width * 3 / 2) << "sizes are separate faces";
  EXPECT_GE(font->LineHeight(40), hello.height - 2);
  EXPECT_GT(font->Ascent(40), 20);

  auto text = font->Render("Hello", 40);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->width(), hello.width);
  EXPECT_EQ(text->height(), hello.height);
  int solid = 0, clear = 0;
  for (const Color32& p : text->pixels()) {
    // Holds for fully transparent pixels too, so filtering at glyph edges blends in no dark
    // colour.
    EXPECT_EQ(p.r, 255);
    solid += p.a > 200;
    clear += p.a == 0;
  }
  EXPECT_GT(solid, 50);
  EXPECT_GT(clear, 50);
  EXPECT_FALSE(font->Render("", 40));
  EXPECT_EQ(font->Measure("", 40).width, 0);
}

TEST_F(FontTest, AContentFontLoadsFromTheFontsFolder) {
  // The folder must exist first, as copy_file does not create it.
  std::filesystem::create_directories(content.path() / "Fonts");
  std::filesystem::copy_file(Font::kDefaultFile, content.path() / "Fonts" / "Body.ttf");
  auto body = Resources::Load<Font>("Fonts/Body");
  ASSERT_TRUE(body) << log.Joined();
  EXPECT_EQ(body->name(), "Body");
  // The file is a copy of the default font, so equal widths show that its contents were really
  // loaded.
  EXPECT_EQ(body->Measure("Hi", 30).width, Font::Default()->Measure("Hi", 30).width);

  Write("Fonts/Broken.ttf", "not a font");
  EXPECT_FALSE(Resources::Load<Font>("Fonts/Broken"));
  EXPECT_TRUE(
      log.Has("Cannot load 'Fonts/Broken' as a font: Fonts/Broken.ttf: not a readable font"))
      << log.Joined();
  EXPECT_FALSE(Resources::Load<Font>("Fonts/None"));
  EXPECT_TRUE(log.Has("no file Fonts/None.ttf")) << log.Joined();
}
