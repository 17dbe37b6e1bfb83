#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "platform/content/ContentLibrary.hpp"
#include "platform/render/Sprite.hpp"

namespace {

// A number attribute of the drawing's <svg> element, in pixels; -1 when it is missing or in another
// unit.
float SvgPixels(const std::string& svg, const std::string& attribute) {
  std::regex pattern("<svg\\b[^>]*?\\s" + attribute + R"re(\s*=\s*["']\s*([0-9]*\.?[0-9]+)\s*(px)?\s*["'])re");
  std::smatch match;
  return std::regex_search(svg, match, pattern) ? std::strtof(match[1].str().c_str(), nullptr) : -1;
}

}  // namespace

// Every drawing in the pack is one librsvg renders alike on every machine and in the page, with
// nothing reaching outside the file, and the game draws its rendered picture at the size it says.
TEST(ShippedDrawings, DeclareTheirSizeUseOnlyPlainSvgAndLoadAtThatSize) {
  namespace fs = std::filesystem;
  fs::path content = fs::path(RIDDLET_SOURCE_DIR) / "content";
  ContentLibrary library(content);
  const std::regex viewBox(R"re(<svg\b[^>]*?\sviewBox\s*=\s*["']\s*0[ ,]+0[ ,]+([0-9.]+)[ ,]+([0-9.]+)\s*["'])re");
  const std::regex forbidden(R"re(<(image|script|foreignObject|filter)\b|[\s;"']filter\s*[:=]|href\s*=\s*["']\s*[^#]|url\(\s*["']?\s*[^#"'\s])re");
  int drawings = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(content)) {
    if (entry.path().extension() != ".svg") continue;
    std::string path = fs::relative(entry.path(), content).replace_extension().generic_string();
    SCOPED_TRACE(path);
    ++drawings;
    ContentLibrary::TextFile svg = library.ReadText(path, {".svg"});
    ASSERT_EQ(svg.error, "");
    float width = SvgPixels(svg.text, "width"), height = SvgPixels(svg.text, "height");
    EXPECT_GT(width, 0) << "width in px";
    EXPECT_GT(height, 0) << "height in px";
    std::smatch box;
    if (std::regex_search(svg.text, box, viewBox)) {
      EXPECT_EQ(std::strtof(box[1].str().c_str(), nullptr), width) << "viewBox width";
      EXPECT_EQ(std::strtof(box[2].str().c_str(), nullptr), height) << "viewBox height";
    } else {
      ADD_FAILURE() << "no viewBox from 0 0";
    }
    std::smatch bad;
    if (std::regex_search(svg.text, bad, forbidden)) ADD_FAILURE() << "uses " << bad[0];

    AssetLoad<Sprite> sprite = library.TryLoad<Sprite>(path);
    ASSERT_TRUE(sprite.asset) << sprite.error;
    // The picture is rendered to whole pixels, so its height may round by half a pixel.
    EXPECT_FLOAT_EQ(sprite.asset->worldSize().x, width / 100);
    EXPECT_NEAR(sprite.asset->worldSize().y, height / 100, 0.01f);
    library.UnloadUnused();
  }
  EXPECT_GT(drawings, 0);
}
