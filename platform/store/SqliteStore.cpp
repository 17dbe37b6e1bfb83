#include "platform/store/SqliteStore.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <system_error>

#include "platform/log/Log.hpp"

namespace fs = std::filesystem;

namespace {

// The value column has no declared type, so SQLite keeps each value's own kind (INTEGER or
// TEXT) and the kind of a key needs no column of its own.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) "
    "WITHOUT ROWID";

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::string RealText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Unbinds and rewinds a prepared statement when a use of it ends, on every path.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* statement_;
};

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // The text outlives the statement's use, which ends with a StatementUse in the same call.
  return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC,
                             SQLITE_UTF8);
}

// Runs one statement of fixed text; `firstColumn` gets the first column of its first row.
int Run(sqlite3* db, const char* sql, std::string* firstColumn = nullptr) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  if (rc != SQLITE_OK) return rc;
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW)
    if (firstColumn && firstColumn->empty())
      if (const unsigned char* text = sqlite3_column_text(raw, 0))
        *firstColumn = reinterpret_cast<const char*>(text);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

enum class OpenOutcome { Ready, Unreadable, Failed };

struct Opened {
  sqlite3* db = nullptr;
  OpenOutcome outcome = OpenOutcome::Failed;
  std::string message;
  bool readOnly = false;
  int rc = SQLITE_OK;
  int writeFailure = SQLITE_OK;  // why a file opened read-only could not be opened for writing
};

bool CannotWrite(int rc) {
  rc &= 0xff;
  return rc == SQLITE_READONLY || rc == SQLITE_CANTOPEN || rc == SQLITE_PERM || rc == SQLITE_AUTH;
}

// The disk refuses for now (full, or failing): what is in the file can still be read.
bool DiskFailed(int rc) {
  rc &= 0xff;
  return rc == SQLITE_FULL || rc == SQLITE_IOERR;
}

std::string Reason(int rc) { return (rc & 0xff) == SQLITE_FULL ? "disk full" : sqlite3_errstr(rc); }

Opened Fail(sqlite3* db, int rc, std::string message = {}) {
  bool unreadable = (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
  if (message.empty()) message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  sqlite3_close(db);
  return {nullptr, unreadable ? OpenOutcome::Unreadable : OpenOutcome::Failed, message, false, rc};
}

// A file in a folder we may not write: read as it is, without the journal files it cannot make.
Opened OpenReadOnly(const fs::path& file, int lockWaitMs) {
  sqlite3* db = nullptr;
  std::string uri = "file:" + file.string() + "?immutable=1";
  int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  if (rc != SQLITE_OK) return Fail(db, rc);
  sqlite3_busy_timeout(db, lockWaitMs);
  std::string check;
  if ((rc = Run(db, "PRAGMA quick_check(1)", &check)) != SQLITE_OK) return Fail(db, rc);
  if (check != "ok") return Fail(db, SQLITE_CORRUPT, check);
  return {db, OpenOutcome::Ready, "", true};
}

// Opens the file for writing and readies it: checked, WAL journal, the table in place.
Opened OpenWritable(const fs::path& file, int lockWaitMs) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return Fail(db, rc);
  sqlite3_busy_timeout(db, lockWaitMs);

  // The check reads every page, so damage shows now and not at some later write.
  std::string check;
  if ((rc = Run(db, "PRAGMA quick_check(1)", &check)) != SQLITE_OK) return Fail(db, rc);
  if (check != "ok") {
    std::replace(check.begin(), check.end(), '\n', ' ');  // a log line is one line
    return Fail(db, SQLITE_CORRUPT, check);
  }

  std::string mode;
  if ((rc = Run(db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return Fail(db, rc);
  // With WAL, NORMAL commits each write to the log before returning (a killed process loses
  // nothing) and syncs only at checkpoints, which Save() asks for. A rollback journal needs FULL
  // for the same safety.
  bool wal = mode == "wal";
  if (!wal)
    Log::Warning("Key-value store " + Quoted(file) + " runs without a WAL journal (mode '" + mode +
                 "')");
  if ((rc = Run(db, wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL")) != SQLITE_OK)
    return Fail(db, rc);
  if ((rc = Run(db, kSchema)) != SQLITE_OK) return Fail(db, rc);
  return {db, OpenOutcome::Ready, ""};
}

// A store we may not write (a read-only data folder, a full disk) is still read: the player's
// progress shows.
Opened OpenFile(const fs::path& file, int lockWaitMs) {
  Opened opened = OpenWritable(file, lockWaitMs);
  std::error_code ec;
  if (opened.outcome == OpenOutcome::Failed && (CannotWrite(opened.rc) || DiskFailed(opened.rc)) &&
      fs::is_regular_file(file, ec)) {
    Opened read = OpenReadOnly(file, lockWaitMs);
    read.writeFailure = opened.rc;
    return read;
  }
  return opened;
}

// Keeps an unreadable store (and its journal files, so the pair stays openable) for a look later.
std::error_code MoveAside(const fs::path& file, const fs::path& moved) {
  std::error_code ec;
  fs::rename(file, moved, ec);
  if (ec) return ec;
  for (const char* side : {"-wal", "-shm"}) {
    fs::path from = file, to = moved;
    from += side;
    to += side;
    if (fs::exists(from, ec)) fs::rename(from, to, ec);
    if (ec) return ec;
  }
  return {};
}

}  // namespace

void SqliteStore::DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close(db); }
void SqliteStore::StatementFinalizer::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }

std::unique_ptr<SqliteStore> SqliteStore::Open(const fs::path& file, std::chrono::milliseconds lockWait) {
  const int lockWaitMs = static_cast<int>(lockWait.count());
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (ec) {
    Log::Error("Cannot create the folder of key-value store " + Quoted(file) + ": " +
               ec.message());
    return nullptr;
  }

  Opened opened = OpenFile(file, lockWaitMs);
  if (opened.outcome == OpenOutcome::Unreadable) {
    fs::path moved = file;
    moved += ".corrupt";
    std::string problem =
        "Key-value store " + Quoted(file) + " cannot be read (" + opened.message + ")";
    if (auto moveError = MoveAside(file, moved)) {
      Log::Error(problem + " and cannot be moved aside: " + moveError.message());
      return nullptr;
    }
    opened = OpenFile(file, lockWaitMs);
    if (opened.outcome != OpenOutcome::Ready) {
      Log::Error(problem + "; moved it to " + Quoted(moved) +
                 " but cannot create a new one: " + opened.message);
      return nullptr;
    }
    Log::Error(problem + "; moved it to " + Quoted(moved) + " and started a new one");
  } else if (opened.outcome == OpenOutcome::Failed) {
    Log::Error("Cannot open key-value store " + Quoted(file) + ": " + opened.message);
    return nullptr;
  }

  auto statements = Prepare(opened.db, opened.readOnly);
  if (!statements) {
    Log::Error("Cannot prepare key-value store " + Quoted(file) + ": " + sqlite3_errmsg(opened.db));
    sqlite3_close(opened.db);
    return nullptr;
  }
  std::unique_ptr<SqliteStore> store(
      new SqliteStore(file, opened.db, std::move(*statements), opened.readOnly, lockWait));
  if (DiskFailed(opened.writeFailure)) {
    store->reopen_ = true;
    store->toldPending_ = true;  // this warning says it
    store->unsavedReason_ = Reason(opened.writeFailure);
    Log::Warning("Key-value store " + Quoted(file) + " cannot be written (" + store->unsavedReason_ +
                 "): progress is read from it and changes are kept in memory until it can be");
  } else if (opened.readOnly) {
    store->unsavedReason_ = "the file can only be read";
    Log::Warning("Key-value store " + Quoted(file) +
                 " can only be read: progress is read from it but will not be kept");
  }
  return store;
}

SqliteStore::SqliteStore(fs::path file, sqlite3* db, Statements statements, bool readOnly,
                         std::chrono::milliseconds lockWait)
    : file_(std::move(file)), db_(db), statements_(std::move(statements)), readOnly_(readOnly),
      lockWait_(lockWait) {}

SqliteStore::~SqliteStore() = default;

std::optional<SqliteStore::Statements> SqliteStore::Prepare(sqlite3* db, bool readOnly) {
  auto prepare = [db](Statement& statement, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement.reset(raw);
    return rc == SQLITE_OK;
  };
  Statements s;
  bool read = prepare(s.find, "SELECT value FROM entries WHERE key = ?1") &&
              prepare(s.entries, "SELECT key, value FROM entries ORDER BY key");
  bool ready = read && (readOnly ||  // writes stay in memory
                        (prepare(s.put, "INSERT OR REPLACE INTO entries (key, value) VALUES (?1, ?2)") &&
                         prepare(s.remove, "DELETE FROM entries WHERE key = ?1") &&
                         prepare(s.removeAll, "DELETE FROM entries")));
  if (!ready) return std::nullopt;
  return s;
}

std::optional<StoreValue> SqliteStore::Find(std::string_view key) const {
  if (!pending_.empty()) WritePending(false);
  if (auto it = pending_.find(key); it != pending_.end()) return it->second.value;
  sqlite3_stmt* find = statements_.find.get();
  StatementUse use(find);
  int rc = BindText(find, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(find);
  if (rc == SQLITE_ROW) return ValueAt(find, 0, key);
  if (rc != SQLITE_DONE) LogFailure("read", key);
  return std::nullopt;
}

void SqliteStore::Put(std::string_view key, StoreValue value) {
  PutAll({{std::string(key), std::move(value)}});
}

void SqliteStore::PutAll(std::vector<std::pair<std::string, StoreValue>> values) {
  // Waits for the lock only when nothing is kept yet: once the file is known to be held, the
  // game goes on from memory without stalling a frame on every write.
  bool wait = pending_.empty();
  for (auto& [key, value] : values) Keep(std::move(key), std::move(value));
  Flush(wait);
}

void SqliteStore::DeleteKey(std::string_view key) {
  bool wait = pending_.empty();
  Keep(std::string(key), std::nullopt);
  Flush(wait);
}

void SqliteStore::Keep(std::string key, std::optional<StoreValue> value) {
  auto [it, added] = pending_.try_emplace(std::move(key));
  if (added) it->second.first = value;
  it->second.value = std::move(value);
}

bool SqliteStore::Flush(bool wait) {
  // Not on reads: opening checks the whole file, too much for every frame.
  if (reopen_ && !pending_.empty()) Reopen();
  return WritePending(wait);
}

void SqliteStore::Reopen() {
  Opened opened = OpenWritable(file_, static_cast<int>(lockWait_.count()));
  if (opened.outcome != OpenOutcome::Ready) {
    unsavedReason_ = Reason(opened.rc);
    return;
  }
  auto statements = Prepare(opened.db, false);
  if (!statements) {
    sqlite3_close(opened.db);
    return;
  }
  statements_ = std::move(*statements);  // the old ones go before their connection
  db_.reset(opened.db);
  readOnly_ = reopen_ = false;
}

int SqliteStore::Apply(const std::string& key, const std::optional<StoreValue>& value) const {
  sqlite3_stmt* statement = value ? statements_.put.get() : statements_.remove.get();
  StatementUse use(statement);
  int rc = BindText(statement, 1, key);
  if (rc == SQLITE_OK && value) {
    if (const int* i = std::get_if<int>(&*value))
      rc = sqlite3_bind_int(statement, 2, *i);
    else
      rc = BindText(statement, 2, std::get<std::string>(*value));
  }
  if (rc == SQLITE_OK) rc = sqlite3_step(statement);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool SqliteStore::WritePending(bool wait) const {
  if (pending_.empty()) return true;
  if (readOnly_) return false;  // said once when opened
  sqlite3* db = db_.get();
  sqlite3_busy_timeout(db, wait ? static_cast<int>(lockWait_.count()) : 0);
  int rc = Run(db, "BEGIN IMMEDIATE");
  for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it)
    rc = Apply(it->first, it->second.value);
  if (rc == SQLITE_OK) rc = Run(db, "COMMIT");
  if (rc != SQLITE_OK) {
    std::string reason = sqlite3_errmsg(db);
    unsavedReason_ = Reason(rc);
    if (!sqlite3_get_autocommit(db)) Run(db, "ROLLBACK");
    if (!toldPending_)
      Log::Error("Key-value store " + Quoted(file_) + " cannot be written (" + reason +
                 "); the changes are kept in memory and written when it answers");
    toldPending_ = true;
    return false;
  }
  if (toldPending_) Log::Info("Key-value store " + Quoted(file_) + " answers again; the kept changes are written");
  toldPending_ = false;
  pending_.clear();
  return true;
}

void SqliteStore::DeleteAll() {
  pending_.clear();
  if (readOnly_) return;
  StatementUse use(statements_.removeAll.get());
  if (sqlite3_step(statements_.removeAll.get()) != SQLITE_DONE)
    Log::Error("Key-value store " + Quoted(file_) + ": cannot delete every key: " +
               sqlite3_errmsg(db_.get()));
}

void SqliteStore::Save() {
  if (!Flush(true)) return;
  // Copies the log into the main file; with synchronous=NORMAL a completed checkpoint syncs both.
  std::string busy;
  int rc = Run(db_.get(), "PRAGMA wal_checkpoint(FULL)", &busy);
  if (rc != SQLITE_OK)
    Log::Error("Key-value store " + Quoted(file_) + ": cannot save: " + sqlite3_errmsg(db_.get()));
  else if (busy != "0")
    Log::Warning("Key-value store " + Quoted(file_) +
                 ": save did not finish, another connection holds the file");
}

std::vector<StoreEntry> SqliteStore::Entries() const {
  std::vector<StoreEntry> entries;
  sqlite3_stmt* rows = statements_.entries.get();
  StatementUse use(rows);
  int rc;
  while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
    std::string key = text ? std::string(text, sqlite3_column_bytes(rows, 0)) : "";
    if (auto value = ValueAt(rows, 1, key)) entries.push_back({key, std::move(*value)});
  }
  if (rc != SQLITE_DONE)
    Log::Error("Key-value store " + Quoted(file_) + ": cannot list the keys: " +
               sqlite3_errmsg(db_.get()));
  for (const auto& [key, change] : pending_) {
    const std::optional<StoreValue>& value = change.value;
    auto at = std::lower_bound(entries.begin(), entries.end(), key,
                               [](const StoreEntry& e, const std::string& k) { return e.key < k; });
    bool there = at != entries.end() && at->key == key;
    if (value && there) at->value = *value;
    else if (value) entries.insert(at, {key, *value});
    else if (there) entries.erase(at);
  }
  return entries;
}

UnsavedChanges SqliteStore::Unsaved() const {
  UnsavedChanges unsaved;
  if (pending_.empty()) return unsaved;
  unsaved.reason = unsavedReason_;
  for (const auto& [key, change] : pending_) unsaved.changes.push_back({key, change.first, change.value});
  return unsaved;
}

std::optional<StoreValue> SqliteStore::ValueAt(sqlite3_stmt* row, int column,
                                               std::string_view key) const {
  switch (sqlite3_column_type(row, column)) {
    case SQLITE_INTEGER: {
      sqlite3_int64 value = sqlite3_column_int64(row, column);
      if (value >= INT_MIN && value <= INT_MAX) return static_cast<int>(value);
      break;
    }
    case SQLITE_FLOAT: {
      // An outside edit or another tool may store a counter as a real number: its whole part
      // keeps the player's progress, where ignoring it would start them over.
      double value = sqlite3_column_double(row, column);
      if (!(value > double{INT_MIN} - 1 && value < double{INT_MAX} + 1)) break;
      if (toldReal_.emplace(key).second)
        Log::Warning("Key-value store " + Quoted(file_) + ": key '" + std::string(key) +
                     "' holds the real number " + RealText(value) + "; read as " +
                     std::to_string(static_cast<int>(value)));
      return static_cast<int>(value);
    }
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
      return text ? std::string(text, sqlite3_column_bytes(row, column)) : std::string();
    }
  }
  // Only an outside edit of the file can put anything else there.
  Log::Error("Key-value store " + Quoted(file_) + ": key '" + std::string(key) +
             "' holds a value that is neither an int nor a string; ignored");
  return std::nullopt;
}

void SqliteStore::LogFailure(std::string_view what, std::string_view key) const {
  Log::Error("Key-value store " + Quoted(file_) + ": cannot " + std::string(what) + " key '" +
             std::string(key) + "': " + sqlite3_errmsg(db_.get()));
}

std::unique_ptr<KeyValueStore> OpenPersistentStore(const std::filesystem::path& dataDir) {
  return SqliteStore::Open(dataDir / "prefs.sqlite3");
}
