/*
 * Checks file storage against a real folder: reading, replacing and deleting, the names and sizes
 * it refuses, and what is left after a failed or interrupted write. A replacement must be all or
 * nothing, so the tests compare whole texts and list the folder for leftovers. Limits and kills
 * happen in forked children, which share the folder but not the fate of the test process. Each
 * test gets its own folder and log capture.
 */
#include "platform/store/DataFiles.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "platform/log/Log.hpp"
#include "tests/platform/store/ChildProcess.hpp"
#include "tests/support/TempDir.hpp"

namespace fs = std::filesystem;

namespace {

class DataFilesTest : public ::testing::Test {
 protected:
  // Every name in the folder, temporaries included, which show as ".<name>.tmp-*".
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(files.folder()))
      names.push_back(fs::relative(entry.path(), files.folder()).string());
    // Directory iteration has no fixed order, so the names are sorted to be compared with a list.
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir;
  DataFiles files{dir.path() / "files"};
  LogCapture log;
};

using Names = std::vector<std::string>;

TEST_F(DataFilesTest, WritesReadsReplacesAndDeletes) {
  // Constructing the store does not create its folder; the first write does, along with subfolders
  // such as "Levels".
  EXPECT_FALSE(fs::exists(files.folder()));
  ASSERT_TRUE(files.WriteAllText("LevelSort.txt", "3,1,2"));
  ASSERT_TRUE(files.WriteAllText("Levels/Level 12.txt", ""));
  EXPECT_EQ(files.ReadAllText("LevelSort.txt"), "3,1,2");
  // An empty file reads as an empty text, which differs from the nullopt of a missing one.
  EXPECT_EQ(files.ReadAllText("Levels/Level 12.txt"), "");
  EXPECT_TRUE(files.Exists("LevelSort.txt"));
  EXPECT_FALSE(files.Exists("Levels"));  // a folder is not a file

  ASSERT_TRUE(files.WriteAllText("LevelSort.txt", "1"));
  EXPECT_EQ(files.ReadAllText("LevelSort.txt"), "1");
  EXPECT_EQ(Listing(), (Names{"LevelSort.txt", "Levels", "Levels/Level 12.txt"}));

  EXPECT_TRUE(files.Delete("LevelSort.txt"));
  EXPECT_FALSE(files.Exists("LevelSort.txt"));
  EXPECT_TRUE(files.Delete("LevelSort.txt"));  // already gone is still gone
  EXPECT_EQ(log.Count("", LogLevel::Error), 0) << log.Joined();
}

TEST_F(DataFilesTest, AMissingFileReadsAsNothingWithoutComplaint) {
  EXPECT_EQ(files.ReadAllText("LevelSort.txt"), std::nullopt);
  EXPECT_FALSE(files.Exists("LevelSort.txt"));
  EXPECT_TRUE(log.Lines().empty()) << log.Joined();
}

TEST_F(DataFilesTest, AFileLargerThanAnyTheGameWritesIsNotRead) {
  ASSERT_TRUE(files.WriteAllText("LevelSort.txt", "3,1,2"));
  // One byte over the limit: 64 * 1048576 is 67108864, and the message below gives both numbers.
  fs::resize_file(files.folder() / "LevelSort.txt", (uintmax_t{64} << 20) + 1);  // sparse: costs no disk
  EXPECT_EQ(files.ReadAllText("LevelSort.txt"), std::nullopt);
  EXPECT_EQ(log.Count("Data file 'LevelSort.txt' in '" + files.folder().string() +
                          "': cannot read: a file of 67108865 bytes is larger than allowed (67108864)",
                      LogLevel::Error),
            1)
      << log.Joined();
}

TEST_F(DataFilesTest, RefusesNamesThatLeaveTheFolder) {
  ASSERT_TRUE(files.WriteAllText("inside.txt", "x"));
  // No name at all, a climb out, a climb hidden behind a subfolder, and an absolute path.
  for (const char* name : {"", "../outside.txt", "Levels/../../outside.txt", "/tmp/outside.txt"}) {
    SCOPED_TRACE(name);
    log.Clear();
    EXPECT_FALSE(files.WriteAllText(name, "escaped"));
    EXPECT_EQ(files.ReadAllText(name), std::nullopt);
    EXPECT_FALSE(files.Exists(name));
    EXPECT_FALSE(files.Delete(name));
    EXPECT_EQ(log.Count("refused name", LogLevel::Error), 4) << log.Joined();
    // One line for each of the four calls, so a refusal is neither silent nor reported twice.
    EXPECT_EQ(log.Lines().size(), 4u) << log.Joined();
  }
  EXPECT_FALSE(fs::exists(dir.path() / "outside.txt"));
}

TEST_F(DataFilesTest, AFailedReplaceKeepsTheOldFileAndLeavesNoTemporary) {
  ASSERT_TRUE(files.WriteAllText("LevelSort.txt", "old"));
  ASSERT_TRUE(files.WriteAllText("Levels/kept.txt", "kept"));

  // The rename fails: a folder stands where the file would go.
  EXPECT_FALSE(files.WriteAllText("Levels", "new"));
  EXPECT_EQ(log.Count("'Levels'", LogLevel::Error), 1) << log.Joined();

  // The write fails halfway: the process may not grow a file past 4 KiB.
  ChildProcess limited([&](int report) {
    // By default this signal ends the process; ignored, it lets the write fail with an error that
    // WriteAllText can return.
    std::signal(SIGXFSZ, SIG_IGN);
    // The second value is the hard limit, which an ordinary process cannot raise again, so it is
    // set in the child.
    rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ChildProcess::Report(report, files.WriteAllText("LevelSort.txt", std::string(64 * 1024, 'n'))
                                     ? 'y' : 'n');
  });
  // Waits for the child's answer, so its write is over before the folder is looked at.
  EXPECT_EQ(limited.ReadByte(), 'n');

  EXPECT_EQ(files.ReadAllText("LevelSort.txt"), "old");
  EXPECT_EQ(Listing(), (Names{"LevelSort.txt", "Levels", "Levels/kept.txt"}));
}

TEST_F(DataFilesTest, AKilledWriterLeavesTheOldTextOrTheNewNeverAPart) {
  // Different letters make a mixture of both texts show, and the size gives a kill time to land
  // inside a write.
  const std::string first(256 * 1024, 'a'), second(256 * 1024, 'b');
  ASSERT_TRUE(files.WriteAllText("LevelSort.txt", first));
  // Killed as soon as one write is through, so mostly in the middle of the next one.
  for (int round = 0; round < 10; ++round) {
    ChildProcess writer([&](int report) {
      for (int i = 0;; ++i) {
        // Starts with `second` and then alternates, so an interrupted write mostly replaces the
        // other text.
        files.WriteAllText("LevelSort.txt", i % 2 ? first : second);
        ChildProcess::Report(report, 'w');
      }
    });
    ASSERT_EQ(writer.ReadByte(), 'w');
    // The child is also reaped here, so nothing writes while the file is read. A kill can leave a
    // temporary behind, so the folder is not listed.
    writer.Kill();

    auto text = files.ReadAllText("LevelSort.txt");
    ASSERT_TRUE(text);
    ASSERT_TRUE(*text == first || *text == second) << "a file of " << text->size() << " bytes";
  }
}

}  // namespace
