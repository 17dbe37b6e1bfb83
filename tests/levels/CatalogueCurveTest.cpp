/*
 * Parses the catalogue table out of the level documentation and holds it against the real
 * catalogue, the level templates and the scene art on disk. CatalogueTable turns the text into
 * rows in document order. One test matches each row with its template, and the other needs only
 * the rows to judge the difficulty curve. Templates are read as plain JSON, and no level is
 * started.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/levels/ShippedLevelWorld.hpp"

// docs/levels.md's table of the catalogue is what level authors read to place a new level: it must
// be the catalogue, in its order, each level of the kind its template is, and its difficulties must
// make the curve the table promises.
namespace {

// One table line, with places counted from 1 and difficulties from 1 to 5. The fields stand in the
// order in which the parser fills them.
struct Row {
  int place;
  std::string level, kind;
  int difficulty;
};

// Returns no rows when the heading is missing; the size checks in both tests then fail. EXPECT is
// used because ASSERT cannot return from a function with a result.
std::vector<Row> CatalogueTable() {
  std::ifstream in(RIDDLET_SOURCE_DIR "/docs/levels.md");
  std::stringstream text;
  text << in.rdbuf();
  std::string doc = text.str();
  size_t at = doc.find("\n## The catalogue\n");
  EXPECT_NE(at, std::string::npos) << "docs/levels.md has no catalogue table";
  std::vector<Row> rows;
  if (at == std::string::npos) return rows;
  // Starting one past the match keeps the search for the next heading from finding this one again.
  // With this heading at 100 and the next at 500, 400 characters from 101 are taken. Without a
  // next heading the length is huge and substr stops at the end of the text.
  std::istringstream lines(doc.substr(at + 1, doc.find("\n## ", at + 1) - at));
  // Five columns, of which the fourth is free text and is not captured. The header and the dashes
  // do not match, and a malformed row is skipped as well, which then shows as a wrong row count.
  static const std::regex kRow(R"(^\| (\d+) \| (Level \d+) \| ([a-z-]+) \| .+ \| ([0-9]+) \|$)");
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_match(line, m, kRow)) rows.push_back({std::stoi(m[1]), m[2], m[3], std::stoi(m[4])});
  }
  return rows;
}

const std::map<std::string, std::string> kKindOf{
    {"LevelSelection", "selection"}, {"LevelDraw", "draw"},       {"LevelMultiDraw", "multi-draw"},
    {"LevelErase", "erase"},         {"LevelFind", "find"},       {"LevelMoving", "moving"},
    {"LevelPickItem", "pick-item"},  {"LevelSwipe", "swipe"}};

}  // namespace

class CatalogueCurveTest : public ShippedLevelWorld {};

// docs/art.md: every level stands in a scene from Sprites/Scenes, drawn behind all of it, and the
// catalogue shows no scene three times running. Read from the templates: ShippedLevelsTest begins
// every level already, and these need nothing drawn.
TEST_F(CatalogueCurveTest, TheTableIsTheCatalogueInOrderWithEachLevelsKindAndScene) {
  const std::filesystem::path content = RIDDLET_SOURCE_DIR "/content";
  std::vector<Row> rows = CatalogueTable();
  std::vector<std::string> catalogue = Catalogue();
  // Must stop the test on a mismatch, because the loop uses one index for both lists.
  ASSERT_EQ(rows.size(), catalogue.size());
  std::vector<std::string> scenes;
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].level);
    EXPECT_EQ(rows[i].place, static_cast<int>(i + 1));
    EXPECT_EQ(rows[i].level, catalogue[i]);
    std::ifstream in(content / "Levels" / (catalogue[i] + ".json"));
    // With exceptions turned off, a missing or broken file gives a discarded value, which is no
    // object, so the next line reports it.
    nlohmann::json level = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(level.is_object());
    std::string mechanic;
    // Components of other types are passed over. If none is in the map, the mechanic stays empty
    // and cannot equal the row's kind.
    for (const nlohmann::json& component : level.value("components", nlohmann::json::array()))
      if (auto kind = kKindOf.find(component.value("type", "")); kind != kKindOf.end()) mechanic = kind->second;
    EXPECT_EQ(rows[i].kind, mechanic);
    nlohmann::json backdrop;
    for (const nlohmann::json& child : level.value("children", nlohmann::json::array()))
      if (child.value("name", "") == "scene")
        for (const nlohmann::json& component : child.value("components", nlohmann::json::array()))
          if (component.value("type", "") == "SpriteRenderer") backdrop = component;
    // Without a backdrop this is an empty string, which fails the prefix check below with a clear
    // message.
    std::string sprite = backdrop.is_object() ? backdrop.value("sprite", "") : "";
    ASSERT_TRUE(sprite.starts_with("Sprites/Scenes/")) << "no scene behind the level";
    EXPECT_TRUE(std::filesystem::exists(content / (sprite + ".svg"))) << sprite;
    EXPECT_LT(backdrop.value("sortingOrder", 0), 0) << "the scene is drawn behind the level";
    scenes.push_back(sprite);
    // The asserts above end the test on failure, so each pass adds exactly one scene and scenes[i]
    // is this level's. Two in a row are allowed, a third is not.
    if (i >= 2) {
      EXPECT_FALSE(scenes[i] == scenes[i - 1] && scenes[i] == scenes[i - 2]) << "a third level in a row in " << scenes[i];
    }
  }
}

TEST_F(CatalogueCurveTest, TheFirstTenAreEasyAndVariedAndAnEasyOneFollowsTwoHardOnes) {
  std::vector<Row> rows = CatalogueTable();
  ASSERT_GE(rows.size(), 10u);
  std::set<std::string> firstKinds;
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_LE(rows[i].difficulty, 2) << rows[i].level << " among the first ten";
    firstKinds.insert(rows[i].kind);
  }
  EXPECT_GE(firstKinds.size(), 6u) << "kinds among the first ten";
  auto hard = [](const Row& r) { return r.difficulty >= 4; };
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_TRUE(rows[i].difficulty >= 1 && rows[i].difficulty <= 5) << rows[i].level;
    // Difficulties 4, 5, 2 pass and 4, 5, 3 fail; in 4, 3, 4 the rule never applies.
    if (i >= 2 && hard(rows[i - 2]) && hard(rows[i - 1])) {
      EXPECT_LE(rows[i].difficulty, 2) << rows[i].level << " follows two hard levels";
    }
  }
}
