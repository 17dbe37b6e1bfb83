/*
 * Checks how a level catalogue is ordered, indexed and read from JSON, using tables built in
 * memory without an engine. Sort changes levelPrefabs in place, and LevelName then reads that
 * list, or RandomLevel for indices past its end. The expected orders are written as numbers and
 * turned into names by the helpers.
 */
#include "core/LevelTable.hpp"

#include <gtest/gtest.h>

#include "platform/log/Log.hpp"

namespace {

// Gives Level 1 up to Level count in rising order, so Level n sits at index n - 1.
LevelTable Catalogue(int count) {
  LevelTable table;
  for (int i = 1; i <= count; ++i) table.levelPrefabs.push_back("Level " + std::to_string(i));
  return table;
}

// Keeps the given order: Names({2, 4}) is Level 2 followed by Level 4.
std::vector<std::string> Names(std::initializer_list<int> numbers) {
  std::vector<std::string> out;
  for (int n : numbers) out.push_back("Level " + std::to_string(n));
  return out;
}

}  // namespace

TEST(LevelTable, SortMovesTheListedLevelsToTheFrontInOrder) {
  LogCapture log;
  LevelTable table = Catalogue(5);
  // The uneven spaces must be trimmed from each piece. Levels 3 and 5 are not listed and keep
  // their order behind the listed ones.
  table.Sort(" 2 , 4,1 ");
  EXPECT_EQ(table.levelPrefabs, Names({2, 4, 1, 3, 5}));
  // The logged pair is the target slot and the index where the level was found: Level 2 goes from
  // index 1 to slot 0, then Level 4 from index 3 to slot 1.
  EXPECT_EQ(log.Count("0-1"), 1);
  EXPECT_EQ(log.Count("1-3"), 1);
  table.Sort("");
  EXPECT_EQ(table.levelPrefabs, Names({2, 4, 1, 3, 5}));
}

TEST(LevelTable, PiecesThatAreNoLevelOfTheCatalogueAreSkipped) {
  LogCapture log;
  LevelTable table = Catalogue(5);
  // A skipped piece takes up no slot, so 5 lands directly behind 3.
  table.Sort("3, x, 99, 3, 5");
  EXPECT_EQ(table.levelPrefabs, Names({3, 5, 1, 2, 4}));
  EXPECT_TRUE(log.Has("'x' is not a level number; skipped"));
  EXPECT_TRUE(log.Has("Level 99 is not in the catalogue; skipped"));
  EXPECT_TRUE(log.Has("Level 3 is listed twice"));
}

TEST(LevelTable, IndicesPastTheEndComeFromTheReplayOrder) {
  LevelTable table = Catalogue(3);
  table.RandomLevel = Names({2, 3, 1});
  EXPECT_EQ(table.LevelName(2), "Level 3");
  // Index 3 gives (3 - 3) % 3 = 0 and index 6 gives 0 again, while 7 gives 1, the second replay
  // entry.
  EXPECT_EQ(table.LevelName(3), "Level 2");
  EXPECT_EQ(table.LevelName(6), "Level 2");
  EXPECT_EQ(table.LevelName(7), "Level 3");
}

TEST(LevelTable, TheDocumentMatchesMembersWithoutCase) {
  // The unknown member x is ignored and does not make the document fail.
  auto data = LevelTable::LevelData::Parse(R"({"VERSION": 2, "levelindex": [3, 1], "ChangeNumber": 7, "x": 1})");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->levelIndex, (std::vector<int>{3, 1}));
  EXPECT_EQ(data->changeNumber, 7);
  EXPECT_EQ(data->CommaForm(), "3, 1");
  // A missing levelIndex is still a valid document with an empty list; only text that is not JSON
  // yields no result.
  auto empty = LevelTable::LevelData::Parse(R"({"version": 1})");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->levelIndex.empty());
  LogCapture log;
  EXPECT_FALSE(LevelTable::LevelData::Parse("not json"));
  EXPECT_EQ(log.Count("not a level-order document; the catalogue order stays", LogLevel::Error), 1);
}

TEST(LevelTable, AuthoringAids) {
  LevelTable table;
  table.sort = "  10 , 2 ";
  // Load trims the ends of sort but leaves the space inside it. 10 and 2 already lead the list, so
  // the order stays as given.
  table.Load(Names({10, 2, 1, 3}));
  EXPECT_EQ(table.sort, "10 , 2");
  EXPECT_EQ(table.levelPrefabs, Names({10, 2, 1, 3}));
  EXPECT_EQ(table.GetDuplicate(), "No duplicate");
  table.levelPrefabs.push_back("Level 2");
  // The two numbers are list positions: Level 2 sits at index 1 and its added copy at index 4.
  EXPECT_EQ(table.GetDuplicate(), "has Duplicate: 1-4");
  table.MergeFallback();
  EXPECT_EQ(table.fallback, table.levelPrefabs);
}

TEST(LevelTable, LoadsFromItsJsonAsset) {
  auto loaded = LevelTable::FromText(R"({"levelPrefabs": ["Level 1", "Level 2"], "sort": "2"})", "LevelTable.json");
  ASSERT_TRUE(loaded.asset) << loaded.error;
  EXPECT_EQ(loaded.asset->levelPrefabs.size(), 2u);
  EXPECT_EQ(loaded.asset->sort, "2");
  // An empty catalogue is refused, and the error names both the file and the member at fault.
  auto bad = LevelTable::FromText(R"({"levelPrefabs": []})", "LevelTable.json");
  EXPECT_FALSE(bad.asset);
  EXPECT_EQ(bad.error, "LevelTable.json: /levelPrefabs: expected at least one template name");
}
