#pragma once
// The key-value store in one SQLite file. Every write is committed when the call returns, so a
// killed process loses nothing; Save() also pushes it through to the disk. One thread at a time:
// the prepared statements are shared by every call.
//
// Another process (a second copy of the game, a backup tool) may hold the file's lock: a write
// waits for it up to `lockWait`, and a write that still fails is kept in memory (reads see it) and
// written with the next write, read or Save that finds the file free; a full disk is met the same
// way. A file that can only be read (a read-only data folder) is read, and every change stays in
// memory. One that cannot be written when opened (a full disk, an I/O error) is read too, and
// opened for writing again at the next write or Save, which then writes what was kept.

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/store/KeyValueStore.hpp"

struct sqlite3;
struct sqlite3_stmt;

class SqliteStore : public KeyValueStore {
 public:
  // Creates the file and its folders when missing. A file that is not a readable store is moved
  // aside as "<name>.corrupt" and a fresh one started. Returns nullptr (logged) when the file
  // cannot be opened or created at all.
  static constexpr std::chrono::milliseconds kLockWait{2000};
  static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file,
                                           std::chrono::milliseconds lockWait = kLockWait);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  void Save() override;
  std::vector<StoreEntry> Entries() const override;
  UnsavedChanges Unsaved() const override;
  bool readOnly() const { return readOnly_; }
  // Changes kept in memory because the file did not take them yet.
  size_t pendingCount() const { return pending_.size(); }

 protected:
  std::optional<StoreValue> Find(std::string_view key) const override;
  void Put(std::string_view key, StoreValue value) override;
  void PutAll(std::vector<std::pair<std::string, StoreValue>> values) override;

 private:
  struct DatabaseCloser {
    void operator()(sqlite3* db) const;
  };
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
  struct Statements {
    Statement find, put, remove, removeAll, entries;
  };
  // A change not yet in the file: the first value that could not be written and the latest.
  struct Pending {
    std::optional<StoreValue> first, value;  // none: a deletion
  };

  SqliteStore(std::filesystem::path file, sqlite3* db, Statements statements, bool readOnly,
              std::chrono::milliseconds lockWait);
  // A connection that can only read gets no write statements.
  static std::optional<Statements> Prepare(sqlite3* db, bool readOnly);
  void Keep(std::string key, std::optional<StoreValue> value);
  // Writes what is kept after a change or at Save; first opens the file for writing again when
  // it could not be at start.
  bool Flush(bool wait);
  void Reopen();
  // Writes every pending change in one transaction, waiting for the lock when `wait`.
  bool WritePending(bool wait) const;
  int Apply(const std::string& key, const std::optional<StoreValue>& value) const;
  std::optional<StoreValue> ValueAt(sqlite3_stmt* row, int column, std::string_view key) const;
  void LogFailure(std::string_view what, std::string_view key) const;

  std::filesystem::path file_;
  std::unique_ptr<sqlite3, DatabaseCloser> db_;  // declared first: closed after the statements
  Statements statements_;
  bool readOnly_;
  bool reopen_ = false;  // read-only only because the disk failed at start
  std::chrono::milliseconds lockWait_;
  // Key -> change not yet in the file. Reads look here first.
  mutable std::map<std::string, Pending, std::less<>> pending_;
  mutable std::string unsavedReason_;  // why the last write of them failed
  mutable bool toldPending_ = false;  // the "kept in memory" line is logged once per outage
  mutable std::set<std::string, std::less<>> toldReal_;  // keys whose real number was reported
};
