#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/SpriteRenderer.hpp"
#include "tests/levels/ShippedLevelWorld.hpp"

// docs/levels.md's table of the catalogue is what level authors read to place a new level: it must
// be the catalogue, in its order, each level of the kind its template is, and its difficulties must
// make the curve the table promises.
namespace {

struct Row {
  int place;
  std::string level, kind;
  int difficulty;
};

std::vector<Row> CatalogueTable() {
  std::ifstream in(RIDDLET_SOURCE_DIR "/docs/levels.md");
  std::stringstream text;
  text << in.rdbuf();
  std::string doc = text.str();
  size_t at = doc.find("\n## The catalogue\n");
  EXPECT_NE(at, std::string::npos) << "docs/levels.md has no catalogue table";
  std::vector<Row> rows;
  if (at == std::string::npos) return rows;
  std::istringstream lines(doc.substr(at + 1, doc.find("\n## ", at + 1) - at));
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
// catalogue shows no scene three times running.
TEST_F(CatalogueCurveTest, TheTableIsTheCatalogueInOrderWithEachLevelsKindAndScene) {
  std::vector<Row> rows = CatalogueTable();
  std::vector<std::string> catalogue = Catalogue();
  ASSERT_EQ(rows.size(), catalogue.size());
  std::vector<std::string> scenes;
  AddDriver();
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].level);
    EXPECT_EQ(rows[i].place, static_cast<int>(i + 1));
    EXPECT_EQ(rows[i].level, catalogue[i]);
    LevelBase* level = Begin(catalogue[i]);
    ASSERT_NE(level, nullptr);
    std::string mechanic;
    for (const auto& [type, kind] : kKindOf)
      if (level->TypeName() == type) mechanic = kind;
    EXPECT_EQ(rows[i].kind, mechanic);
    Transform* scene = level->transform().Find("scene");
    auto* backdrop = scene ? scene->gameObject().GetComponent<SpriteRenderer>() : nullptr;
    ASSERT_TRUE(backdrop && backdrop->sprite) << "no scene behind the level";
    EXPECT_LT(backdrop->sortingOrder, 0) << "the scene is drawn behind the level";
    scenes.push_back(backdrop->sprite->name);
    if (i >= 2) {
      EXPECT_FALSE(scenes[i] == scenes[i - 1] && scenes[i] == scenes[i - 2]) << "a third level in a row in the " << scenes[i];
    }
    Destroy(&level->gameObject());
    engine->Step();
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
    if (i >= 2 && hard(rows[i - 2]) && hard(rows[i - 1])) {
      EXPECT_LE(rows[i].difficulty, 2) << rows[i].level << " follows two hard levels";
    }
  }
}
