// What only the file-backed store has to get right: lasting across runs, kills and bad files.

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/log/Log.hpp"
#include "platform/store/SqliteStore.hpp"
#include "tests/platform/store/ChildProcess.hpp"
#include "tests/support/FailingDisk.hpp"
#include "tests/support/TempDir.hpp"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps every byte as stored, which the comparison with a moved file depends on. A
// file that cannot be opened gives an empty string, not an error.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file when
// this returns. It creates no folders: the caller must have made the parent first.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Each test gets a new folder, path and log. The path is built from the folder, so `dir` has to
// stay declared before `file`.
class SqliteStoreTest : public ::testing::Test {
 protected:
  // EXPECT only records a failure and null is still returned, so the ASSERT_TRUE in a test is what
  // stops it before a null store is used.
  std::unique_ptr<SqliteStore> Open() {
    auto store = SqliteStore::Open(file);
    EXPECT_TRUE(store) << log.Joined();
    return store;
  }

  TempDir dir;
  // Nothing here creates the "data" folder, so the first open in a test also has to make it.
  fs::path file = dir.path() / "data" / "prefs.sqlite3";
  LogCapture log;
};

TEST_F(SqliteStoreTest, ReopeningKeepsEveryValue) {
  // Both kinds of quote and a closing parenthesis: pasted into SQL text instead of bound as a
  // value, this key would end the string early and run the rest as a statement.
  const std::string trickyKey = "level's \"best\"'); DROP TABLE entries; --";
  {
    auto store = Open();
    ASSERT_TRUE(store);
    store->SetInt("coins", 250);
    store->SetString("name", "Ann");
    store->SetString(trickyKey, "kept");
    store->SetInt("gone", 1);
    store->DeleteKey("gone");
  }
  // The first store was destroyed with its scope, so what is read now can only come from the file.
  auto store = Open();
  ASSERT_TRUE(store);
  // Entries come sorted by key, not in the order they were written: "coins", "level's...", "name".
  // The deleted key must be missing, and 250 must still be a number.
  EXPECT_EQ(store->Entries(),
            (std::vector<StoreEntry>{{"coins", 250}, {trickyKey, "kept"}, {"name", "Ann"}}));
  EXPECT_EQ(log.Count("", LogLevel::Error), 0) << log.Joined();
}

TEST_F(SqliteStoreTest, ARealNumberIsReadAsItsWholePartWithOneWarning) {
  struct Case {
    const char* stored;  // as another tool would write it
    int read;
    const char* warning;  // empty: an error instead, and the default
  };
  // The fraction is cut off towards zero, so -3.7 gives -3 and not -4, and 2147483647.5 still fits
  // an int after the cut. 1e30 does not fit and x'00' is a blob, so both give the default -1.
  const Case cases[] = {{"3.7", 3, "'CurrentLevel' holds the real number 3.7; read as 3"},
                        {"-3.7", -3, "'CurrentLevel' holds the real number -3.7; read as -3"},
                        {"2147483647.5", INT_MAX, "read as 2147483647"},
                        {"1e30", -1, ""},
                        {"x'00'", -1, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Removing the whole folder also takes any journal files along, so no case sees the data of
    // the one before.
    fs::remove_all(file.parent_path());
    // The temporary store is closed at the end of this statement, before the plain connection
    // below changes the file behind its back.
    Open()->SetInt("CurrentLevel", 1);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    // The value goes in as an SQL literal, so SQLite itself decides the type: 3.7 arrives as a
    // real number and x'00' as a blob.
    std::string update =
        std::string("UPDATE entries SET value = ") + c.stored + " WHERE key = 'CurrentLevel'";
    EXPECT_EQ(sqlite3_exec(db, update.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
    log.Clear();
    auto store = Open();
    EXPECT_EQ(store->GetInt("CurrentLevel", -1), c.read);
    EXPECT_EQ(store->GetInt("CurrentLevel", -1), c.read);
    if (*c.warning) {
      EXPECT_EQ(log.Count(c.warning, LogLevel::Warning), 1)
          << "once, however often it is read: " << log.Joined();
      EXPECT_EQ(log.Count("", LogLevel::Error), 0) << log.Joined();
    } else {
      // At least one, unlike the warning: the two reads may each log the error.
      EXPECT_GE(log.Count("'CurrentLevel' holds a value that is neither", LogLevel::Error), 1)
          << log.Joined();
    }
  }
}

TEST_F(SqliteStoreTest, AWriteSurvivesAKillRightAfterItReturned) {
  // The store lives in the child, which never leaves this function, so no destructor gets a chance
  // to finish a write late.
  ChildProcess writer([&](int report) {
    auto store = SqliteStore::Open(file);
    if (store) {
      store->SetInt("coins", 250);
      store->SetString("name", "Ann");
    }
    // Sent only after both writes have returned, so the parent, which waits for this byte, cannot
    // kill the child too early.
    ChildProcess::Report(report, store ? 'y' : 'n');
    // pause returns after a handled signal, hence the loop. Leaving the function would close the
    // store in good order and the kill would prove nothing.
    for (;;) ::pause();
  });
  ASSERT_EQ(writer.ReadByte(), 'y');
  writer.Kill();

  auto store = Open();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("coins"), 250);
  EXPECT_EQ(store->GetString("name"), "Ann");
}

TEST_F(SqliteStoreTest, SaveLeavesEveryValueInTheMainFile) {
  auto store = Open();
  ASSERT_TRUE(store);
  store->SetInt("coins", 250);
  // The store stays open while its file is copied, so Save itself, and not closing, has to bring
  // the value into the main file.
  store->Save();
  // The copy gets no journal: whatever it holds has gone through to the main file.
  TempDir other;
  fs::copy_file(file, other.path() / "prefs.sqlite3");
  auto copy = SqliteStore::Open(other.path() / "prefs.sqlite3");
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetInt("coins"), 250);
  EXPECT_EQ(log.Count("", LogLevel::Error), 0) << log.Joined();
}

TEST_F(SqliteStoreTest, AnUnreadableFileIsMovedAsideAndTheStoreStillWorks) {
  // A real store whose pages past the header get scribbled over.
  std::string damaged;
  {
    TempDir scratch;
    auto good = SqliteStore::Open(scratch.path() / "good.sqlite3");
    ASSERT_TRUE(good);
    // 200 values of 100 bytes make at least 20,000 bytes, enough to pass the size check of 12,288
    // below.
    for (int i = 0; i < 200; ++i)
      good->SetString("key " + std::to_string(i), std::string(100, 'v'));
    good->Save();
    good.reset();
    damaged = ReadBytes(scratch.path() / "good.sqlite3");
  }
  // Guards the fill below, which would write past the end of a shorter string.
  ASSERT_GT(damaged.size(), 3 * 4096u);
  // The first 4096 bytes, with the database header, stay intact, so the file still looks like a
  // database and the damage shows only further in. Bytes 4096 to 12,287 are overwritten.
  std::fill(damaged.begin() + 4096, damaged.begin() + 3 * 4096, '\xff');

  // Two ways to be unreadable: no database header at all, and a good header with ruined pages
  // behind it.
  for (const std::string& bytes : {std::string(5000, 'x'), damaged}) {
    SCOPED_TRACE(bytes.substr(0, 16));
    fs::create_directories(file.parent_path());
    WriteBytes(file, bytes);
    fs::path aside = file.string() + ".corrupt";
    // A file left by the first pass must not be taken for the one this pass moves aside. Removing
    // a file that does not exist is no error.
    fs::remove(aside);
    log.Clear();

    auto store = Open();
    ASSERT_TRUE(store);
    ASSERT_EQ(log.Count("", LogLevel::Error), 1) << log.Joined();
    // The ASSERT above makes sure there is a first line to look at. The message must stay on a
    // single line even if the reason it quotes does not.
    EXPECT_EQ(log.Lines()[0].text.find('\n'), std::string::npos) << log.Joined();
    EXPECT_EQ(log.Count(file.string(), LogLevel::Error), 1) << log.Joined();
    EXPECT_EQ(log.Count(aside.string(), LogLevel::Error), 1) << log.Joined();
    EXPECT_EQ(ReadBytes(aside), bytes);  // kept for a look, not overwritten

    EXPECT_TRUE(store->Entries().empty());
    store->SetInt("coins", 7);
    // Closed before the next open, so the 7 has to come from the replacement file.
    store.reset();
    auto reopened = Open();
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->GetInt("coins"), 7);
    fs::remove(file);
  }
}

TEST_F(SqliteStoreTest, APlaceThatCannotHoldTheFileGivesNoStore) {
  fs::create_directories(dir.path() / "folder.sqlite3");
  WriteBytes(dir.path() / "plain-file", "x");
  // The first path is itself a folder; the second needs a folder where a plain file stands.
  // Creating missing folders helps with neither.
  for (const fs::path& bad : {dir.path() / "folder.sqlite3", dir.path() / "plain-file" / "prefs"}) {
    log.Clear();
    // Called directly, because the fixture's Open would count the missing store as a failure.
    EXPECT_FALSE(SqliteStore::Open(bad)) << bad;
    EXPECT_EQ(log.Count("", LogLevel::Error), 1) << log.Joined();
    EXPECT_EQ(log.Count(bad.string(), LogLevel::Error), 1) << log.Joined();
  }
}

// Another connection holding the write lock, as a second copy of the game or a backup tool does.
class Locker {
 public:
  // `how` is the SQL that takes the lock, and the open connection keeps it until Release. EXPECT
  // is used because ASSERT returns a value-less return, which a constructor does not allow.
  Locker(const fs::path& file, const char* how) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, how, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
  }
  ~Locker() { Release(); }
  // A null `db_` means already released, so the destructor does nothing after an explicit call.
  // The rollback undoes whatever the locking SQL changed; closing also ends a lock kept by
  // exclusive locking mode.
  void Release() {
    if (!db_) return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

TEST_F(SqliteStoreTest, WritesWhileAnotherProcessHoldsTheLockAreKeptAndWrittenWhenItAnswers) {
  // A short wait for the lock, so that the refused writes below do not hold up the test.
  auto store = SqliteStore::Open(file, std::chrono::milliseconds(50));
  ASSERT_TRUE(store);
  store->SetInt("coins", 1);
  // IMMEDIATE takes the write lock at once, without waiting for a first change, while others may
  // still read.
  Locker other(file, "BEGIN IMMEDIATE");

  store->SetInts({{"CurrentLevel", 5}, {"CurrentLevelDisplayKey", 5}});
  store->SetInt("coins", 2);
  store->DeleteKey("gone");
  // Three calls were refused, yet only the first may log.
  EXPECT_EQ(log.Count("cannot be written (database is locked); the changes are kept in memory", LogLevel::Error), 1)
      << log.Joined();
  EXPECT_EQ(store->GetInt("coins"), 2) << "the game reads what it wrote";
  EXPECT_EQ(store->GetInt("CurrentLevel"), 5);
  // "coins" and the two level keys; the deleted key is not listed.
  EXPECT_EQ(store->Entries().size(), 3u);
  // Counted by key: the two level keys, "coins" and "gone". A deletion waits like any other
  // change, even of a key that was never stored.
  EXPECT_EQ(store->pendingCount(), 4u);

  other.Release();
  EXPECT_EQ(store->GetInt("coins"), 2);  // the first access after the lock is gone writes them
  EXPECT_EQ(store->pendingCount(), 0u);
  EXPECT_TRUE(log.Has("answers again; the kept changes are written")) << log.Joined();
  // A second store knows nothing of the first one's memory, so it shows what reached the file.
  auto later = SqliteStore::Open(file);
  EXPECT_EQ(later->GetInt("coins"), 2);
  EXPECT_EQ(later->GetInt("CurrentLevelDisplayKey"), 5);
}

TEST_F(SqliteStoreTest, AStoreLockedAtStartIsWaitedForAndItsProgressRead) {
  Open()->SetInt("CurrentLevel", 7);
  // In WAL mode BEGIN EXCLUSIVE alone still lets others read. The exclusive locking mode, set
  // before the file is first used, keeps readers out too.
  auto other = std::make_unique<Locker>(file, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                              "UPDATE entries SET value = value");
  // Lets go after 300 ms, far inside the 20 seconds the store may wait, so the open below has to
  // outlast the lock.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other->Release();
  });
  auto store = SqliteStore::Open(file, std::chrono::seconds(20));
  // Joined before the ASSERT, which may leave the test: destroying a thread that is still joinable
  // ends the whole program.
  release.join();
  ASSERT_TRUE(store) << log.Joined();
  EXPECT_EQ(store->GetInt("CurrentLevel"), 7);
}

// What the game gets from a store in a folder it cannot write: one line for each check that fails.
std::string ReadOnlyFindings(const fs::path& file, const LogCapture& log) {
  // Findings are returned as text because this runs in a child process, where a failed EXPECT
  // would not reach the parent's result. An empty string means every check held.
  auto store = SqliteStore::Open(file);
  if (!store) return "the store did not open: " + log.Joined();
  std::string findings;
  if (!store->readOnly()) findings += "not read-only\n";
  if (store->GetInt("CurrentLevel") != 4) findings += "the stored level was not read\n";
  store->SetInt("CurrentLevel", 5);
  if (store->GetInt("CurrentLevel") != 5) findings += "a change is not kept in memory\n";
  if (log.Count("can only be read: progress is read from it but will not be kept") != 1)
    findings += "not one warning: " + log.Joined();
  return findings;
}

TEST_F(SqliteStoreTest, AStoreThatCanOnlyBeReadIsReadAndChangesStayInMemory) {
  Open()->SetInt("CurrentLevel", 4);
  // Nobody may write the folder or the file. Root writes anyway, so as root the game's side runs
  // in a child that has become the user nobody.
  const passwd* nobody = ::getpwnam("nobody");
  // An ordinary user needs no change of identity, so a missing nobody matters only to root.
  if (::geteuid() == 0 && !nobody) GTEST_SKIP() << "running as root, and there is no user nobody to become";
  using fs::perms;
  // The outer folder stays open to reading and passing through, or nobody could not even reach the
  // file.
  fs::permissions(dir.path(), perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
                                  perms::others_exec);
  // The folder loses its write permission as well as the file, because SQLite creates its journal
  // files next to the database.
  fs::permissions(file.parent_path(), perms::owner_read | perms::owner_exec | perms::group_read |
                                          perms::group_exec | perms::others_read | perms::others_exec);
  fs::permissions(file, perms::owner_read | perms::group_read | perms::others_read);
  std::string findings;
  {
    ChildProcess child([&](int report) {
      std::string out;
      // The order matters: once the user id is given up, the process may no longer change its
      // groups. The first call that fails skips the rest.
      if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 ||
                               ::setuid(nobody->pw_uid) != 0))
        out = "cannot become nobody\n";
      else
        out = ReadOnlyFindings(file, log);
      (void)!::write(report, out.data(), out.size());
    });
    // A negative result marks the end of the child's output.
    for (int byte; (byte = child.ReadByte()) >= 0;) findings += static_cast<char>(byte);
  }
  // Write permission has to come back before the store is opened normally again below.
  fs::permissions(file.parent_path(), perms::owner_all);
  fs::permissions(file, perms::owner_read | perms::owner_write);
  EXPECT_EQ(findings, "");
  EXPECT_EQ(Open()->GetInt("CurrentLevel"), 4) << "nothing was written";
}

// The disk works until Fail is called and again after Recover, so a test can store level 3 the
// normal way before trouble starts.
class FullDiskTest : public SqliteStoreTest {
 protected:
  // The player's progress at level 3, stored before the disk fails.
  void StoreLevelThree() {
    // A failed ASSERT leaves only this helper, not the test. The store closes on return, so the
    // progress is in the file and no connection is left open.
    auto store = Open();
    ASSERT_TRUE(store);
    store->SetInts({{"CurrentLevel", 3}, {"CurrentLevelDisplayKey", 3}});
    store->SetInt("ACCEPT_CONSENT", 1);
  }
  // Ten wins, of levels 4 to 13.
  static void WinLevelsFourToThirteen(SqliteStore& store) {
    // Ten writes touch the same two keys, so they count as two unsaved changes, each running from
    // 4 to 13.
    for (int level = 4; level <= 13; ++level)
      store.SetInts({{"CurrentLevel", level}, {"CurrentLevelDisplayKey", level}});
  }

  FailingDisk disk;
};

TEST_F(FullDiskTest, AStoreThatCannotBeWrittenAtStartIsReadAndWrittenOnceTheDiskAnswers) {
  struct Case {
    const char* name;
    int failure;
    const char* journal;  // the store's journal mode when the disk fails
    const char* reason;
  };
  for (const Case& c : {
           // Opening a WAL store needs its shared-memory file to grow, which no full disk allows.
           Case{"full disk", SQLITE_FULL, "WAL", "disk I/O error"},
           Case{"failing disk", SQLITE_IOERR_WRITE, "WAL", "disk I/O error"},
           Case{"full disk, rollback journal", SQLITE_FULL, "DELETE", "disk full"},
       }) {
    SCOPED_TRACE(c.name);
    fs::remove_all(file.parent_path());
    StoreLevelThree();
    {
      // SQLite leaves WAL mode only when no other connection is open, so this has to come after
      // StoreLevelThree has closed its store. The mode is kept in the file.
      sqlite3* db = nullptr;
      sqlite3_open(file.c_str(), &db);
      EXPECT_EQ(sqlite3_exec(db, (std::string("PRAGMA journal_mode=") + c.journal).c_str(), nullptr, nullptr,
                             nullptr), SQLITE_OK);
      sqlite3_close(db);
    }
    log.Clear();
    // The disk fails before the store is opened, so it has to start from reading alone.
    disk.Fail(c.failure);

    auto store = SqliteStore::Open(file);
    ASSERT_TRUE(store) << log.Joined();
    EXPECT_TRUE(store->readOnly());
    EXPECT_EQ(store->GetInt("CurrentLevelDisplayKey"), 3);
    EXPECT_EQ(store->GetInt("ACCEPT_CONSENT"), 1) << "consent is not asked again";
    WinLevelsFourToThirteen(*store);
    store->Save();
    EXPECT_EQ(store->GetInt("CurrentLevelDisplayKey"), 13) << "play goes on from memory";
    // One line in all, though the open, ten wins and a Save met the same disk.
    EXPECT_EQ(log.Lines().size(), 1u) << log.Joined();
    EXPECT_EQ(log.Count(std::string("cannot be written (") + c.reason + "): progress is read from it",
                        LogLevel::Warning), 1) << log.Joined();
    UnsavedChanges unsaved = store->Unsaved();
    EXPECT_EQ(unsaved.reason, c.reason);
    ASSERT_EQ(unsaved.changes.size(), 2u);
    EXPECT_EQ(unsaved.changes[1].key, "CurrentLevelDisplayKey");
    // `first` is the earliest value that was not saved, 4, and not the 3 still in the file.
    EXPECT_EQ(unsaved.changes[1].first, StoreValue(4));
    EXPECT_EQ(unsaved.changes[1].last, StoreValue(13));

    disk.Recover();
    store->SetInt("BrainKey", 50);  // the next write opens the file for writing and writes it all
    EXPECT_FALSE(store->readOnly());
    EXPECT_EQ(store->pendingCount(), 0u);
    EXPECT_TRUE(store->Unsaved().changes.empty());
    EXPECT_TRUE(log.Has("answers again; the kept changes are written")) << log.Joined();
    store.reset();
    auto later = Open();
    ASSERT_TRUE(later);
    EXPECT_EQ(later->GetInt("CurrentLevelDisplayKey"), 13);
    EXPECT_EQ(later->GetInt("BrainKey"), 50);
  }
}

TEST_F(FullDiskTest, WinsOnADiskThatFillsMidRunStayInMemoryUntilItAnswers) {
  for (bool spaceReturns : {false, true}) {
    SCOPED_TRACE(spaceReturns ? "space returns" : "full until quit");
    fs::remove_all(file.parent_path());
    StoreLevelThree();
    // Opened while the disk still works, so here the failure meets a store that is already
    // writing.
    auto store = Open();
    ASSERT_TRUE(store);
    log.Clear();
    disk.Fail(SQLITE_FULL);
    WinLevelsFourToThirteen(*store);
    store->Save();
    EXPECT_EQ(store->GetInt("CurrentLevelDisplayKey"), 13);
    EXPECT_EQ(log.Lines().size(), 1u) << "one line, at the first failure: " << log.Joined();
    EXPECT_EQ(log.Count("cannot be written (database or disk is full); the changes are kept in memory",
                        LogLevel::Error), 1) << log.Joined();
    UnsavedChanges unsaved = store->Unsaved();
    // The log quotes SQLite's own message, while the reason given here is the shorter wording.
    EXPECT_EQ(unsaved.reason, "disk full");
    ASSERT_EQ(unsaved.changes.size(), 2u);
    EXPECT_EQ(unsaved.changes[0].key, "CurrentLevel");
    EXPECT_EQ(unsaved.changes[0].first, StoreValue(4));
    EXPECT_EQ(unsaved.changes[0].last, StoreValue(13));

    if (spaceReturns) {
      disk.Recover();
      // Save alone must write the kept changes, without a new value to set it off.
      store->Save();
      EXPECT_TRUE(store->Unsaved().changes.empty());
    }
    // Closed before the disk recovers: with the disk back, a closing store might still write its
    // changes, and "full until quit" would no longer test losing them.
    store.reset();
    disk.Recover();
    // 13 if the space came back in time, otherwise the 3 stored before the disk filled.
    EXPECT_EQ(Open()->GetInt("CurrentLevelDisplayKey"), spaceReturns ? 13 : 3);
  }
}

}  // namespace
