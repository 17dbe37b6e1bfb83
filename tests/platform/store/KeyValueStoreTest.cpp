// Behaviour every key-value store shares, run against each of them.

#include "platform/store/KeyValueStore.hpp"

#include <gtest/gtest.h>

#include <climits>

#include "platform/log/Log.hpp"
#include "platform/store/SqliteStore.hpp"
#include "tests/support/TempDir.hpp"

// Outside the anonymous namespace: the type names become the readable part of the test names.
struct MemoryStoreMaker {
  std::unique_ptr<KeyValueStore> Make() { return std::make_unique<MemoryStore>(); }
};

struct SqliteStoreMaker {
  TempDir dir;
  std::unique_ptr<KeyValueStore> Make() { return SqliteStore::Open(dir.path() / "prefs.sqlite3"); }
};

namespace {

template <typename Maker>
class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(store); }
  // Nothing a store does on good input is worth an error line.
  void TearDown() override { EXPECT_EQ(log.Count("", LogLevel::Error), 0) << log.Joined(); }

  LogCapture log;
  Maker maker;
  std::unique_ptr<KeyValueStore> store = maker.Make();
};

using Makers = ::testing::Types<MemoryStoreMaker, SqliteStoreMaker>;
TYPED_TEST_SUITE(KeyValueStoreTest, Makers);

TYPED_TEST(KeyValueStoreTest, ReadsBackEachKindAndDefaultsOtherwise) {
  auto& s = *this->store;
  EXPECT_EQ(s.GetInt("missing"), 0);
  EXPECT_EQ(s.GetInt("missing", -7), -7);
  EXPECT_EQ(s.GetString("missing"), "");
  EXPECT_EQ(s.GetString("missing", "none"), "none");
  EXPECT_FALSE(s.HasKey("missing"));

  s.SetInt("level", 12);
  s.SetInt("lowest", INT_MIN);
  s.SetInt("highest", INT_MAX);
  s.SetString("name", "Ann");
  s.SetString("empty", "");
  EXPECT_EQ(s.GetInt("level"), 12);
  EXPECT_EQ(s.GetInt("lowest"), INT_MIN);
  EXPECT_EQ(s.GetInt("highest"), INT_MAX);
  EXPECT_EQ(s.GetString("name"), "Ann");
  EXPECT_EQ(s.GetString("empty", "default"), "");  // an empty string is a value, not a gap
  EXPECT_TRUE(s.HasKey("empty"));

  // Reading a key as the other kind gives the default, not a conversion.
  EXPECT_EQ(s.GetString("level", "no"), "no");
  EXPECT_EQ(s.GetInt("name", 5), 5);
}

TYPED_TEST(KeyValueStoreTest, SettingTheOtherKindReplacesTheValue) {
  auto& s = *this->store;
  s.SetInt("hint", 3);
  s.SetString("hint", "three");
  EXPECT_EQ(s.GetInt("hint", -1), -1);
  EXPECT_EQ(s.GetString("hint"), "three");
  s.SetInt("hint", 4);
  EXPECT_EQ(s.GetString("hint", "none"), "none");
  EXPECT_EQ(s.Entries(), (std::vector<StoreEntry>{{"hint", 4}}));
}

TYPED_TEST(KeyValueStoreTest, DeletesOneKeyOrAll) {
  auto& s = *this->store;
  s.SetInt("a", 1);
  s.SetString("b", "two");
  s.DeleteKey("a");
  s.DeleteKey("never there");
  EXPECT_FALSE(s.HasKey("a"));
  EXPECT_EQ(s.GetInt("a", -1), -1);
  EXPECT_EQ(s.GetString("b"), "two");
  s.DeleteAll();
  EXPECT_TRUE(s.Entries().empty());
  s.SetInt("a", 5);  // still usable afterwards
  EXPECT_EQ(s.GetInt("a"), 5);
}

TYPED_TEST(KeyValueStoreTest, EntriesAreSortedByKeyWithTheirValues) {
  auto& s = *this->store;
  s.SetInt("b", 2);
  s.SetString("a", "x");
  s.SetInt("C", 3);
  s.SetString("ab", "y");
  s.SetInt("b", 20);
  EXPECT_EQ(s.Entries(), (std::vector<StoreEntry>{{"C", 3}, {"a", "x"}, {"ab", "y"}, {"b", 20}}));
}

TYPED_TEST(KeyValueStoreTest, KeysAndValuesAreStoredVerbatim) {
  auto& s = *this->store;
  const std::vector<std::string> keys = {
      "it's",
      "\"quoted\"",
      "x'); DROP TABLE entries; --",
      "a' OR '1'='1",
      "",
      "Ünïcødé ключ",
      std::string("nul\0inside", 10),
  };
  for (const auto& key : keys) s.SetString(key, "value of " + key);
  s.SetString("plain", "'); DELETE FROM entries; --");

  for (const auto& key : keys) EXPECT_EQ(s.GetString(key), "value of " + key) << key;
  EXPECT_EQ(s.GetString("plain"), "'); DELETE FROM entries; --");
  EXPECT_EQ(s.Entries().size(), keys.size() + 1);
  EXPECT_FALSE(s.HasKey(std::string("nul")));  // the bytes after a NUL belong to the key
}

}  // namespace
