#pragma once
// The key-value store in one SQLite file. Every write is committed when the call returns, so a
// killed process loses nothing; Save() also pushes it through to the disk. One thread at a time:
// the prepared statements are shared by every call.

#include <filesystem>
#include <memory>

#include "platform/store/KeyValueStore.hpp"

struct sqlite3;
struct sqlite3_stmt;

class SqliteStore : public KeyValueStore {
 public:
  // Creates the file and its folders when missing. A file that is not a readable store is moved
  // aside as "<name>.corrupt" and a fresh one started. Returns nullptr (logged) when the file
  // cannot be opened or created at all.
  static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  void Save() override;
  std::vector<StoreEntry> Entries() const override;

 protected:
  std::optional<StoreValue> Find(std::string_view key) const override;
  void Put(std::string_view key, StoreValue value) override;

 private:
  struct DatabaseCloser {
    void operator()(sqlite3* db) const;
  };
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

  SqliteStore(std::filesystem::path file, sqlite3* db);
  bool Prepare();
  std::optional<StoreValue> ValueAt(sqlite3_stmt* row, int column, std::string_view key) const;
  void LogFailure(std::string_view what, std::string_view key) const;

  std::filesystem::path file_;
  std::unique_ptr<sqlite3, DatabaseCloser> db_;  // declared first: closed after the statements
  Statement find_, put_, delete_, deleteAll_, entries_;
};
