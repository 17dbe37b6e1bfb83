/*
 * Tests the writer that appends SDK records to a file as one JSON object per line, against a disk
 * that can be told to fail. The tests append numbered records, switch the disk between working and
 * failing, then compare the file's exact text and the captured log. Together they pin down three
 * promises: a record never joins onto a cut line, an outage is reported once and its losses are
 * counted, and a full file moves aside before it passes its size limit.
 */
#include "platform/sdk/SdkRecord.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/log/Log.hpp"
#include "tests/support/TempDir.hpp"

namespace {

// The disk, until a test makes it refuse writes, cut them halfway (a full disk) or refuse to
// move a full file aside.
class FlakyDisk : public SdkRecord::Disk {
 public:
  enum class Mode { Write, Refuse, Cut };
  Mode mode = Mode::Write;
  bool refuseReplace = false;

  bool Append(const std::filesystem::path& file, std::string_view bytes) override {
    if (mode == Mode::Write) return Disk::Append(file, bytes);
    // Half the bytes reach the file and the append still reports failure, as on a full disk. The
    // record with n = 1 is 26 bytes with its newline, so 13 are written: {"sdk":"Media.
    if (mode == Mode::Cut) Disk::Append(file, bytes.substr(0, bytes.size() / 2));
    return false;
  }
  bool Replace(const std::filesystem::path& file, const std::filesystem::path& aside) override {
    return !refuseReplace && Disk::Replace(file, aside);
  }
};

class SdkRecordTest : public ::testing::Test {
 protected:
  // The raw pointer is kept so that tests can change the disk's mode after the writer has taken
  // ownership. It relies on disk being declared before writer, since members are initialised in
  // that order.
  explicit SdkRecordTest(std::uintmax_t cap = SdkRecord::Writer::kCapBytes)
      : disk(new FlakyDisk), writer(std::unique_ptr<SdkRecord::Disk>(disk), cap) {}

  std::filesystem::path File(const char* name = "ads.jsonl") const { return data.path() / name; }
  bool Append(int n) { return writer.Append(File(), {{"sdk", "Mediation"}, {"n", n}}, "[Mediation]", "init"); }
  std::string Text(const std::filesystem::path& file) const {
    // Read as binary so that the newline bytes can be checked exactly as they were written.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::vector<std::string> Lines(const std::filesystem::path& file) const {
    std::vector<std::string> lines;
    std::istringstream in(Text(file));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  TempDir data;
  LogCapture log;
  FlakyDisk* disk;  // owned by the writer
  SdkRecord::Writer writer;
};

TEST_F(SdkRecordTest, ARecordAfterACutLineStartsALineOfItsOwn) {
  struct Case {
    const char* name;
    const char* before;  // nullptr: no file
    bool cutByTheDisk;   // the first append runs out of space halfway
    std::vector<std::string> lines;
  };
  const std::string whole = R"({"sdk":"Mediation","n":2})";
  // In "cut earlier" the damage was already in the file, while this writer's own last append
  // succeeded. It has to learn of the cut from the file's last byte, not from its memory of
  // earlier appends.
  for (const Case& c : {
           Case{"no file", nullptr, false, {whole}},
           Case{"ends whole", "{\"n\":0}\n", false, {R"({"n":0})", whole}},
           Case{"cut earlier", R"({"n":0})" "\n" R"({"sdk":"Mediation","call":"ini)", false,
                {R"({"n":0})", R"({"sdk":"Mediation","call":"ini)", whole}},
           Case{"cut now", "{\"n\":0}\n", true, {R"({"n":0})", R"({"sdk":"Media)", whole}},
       }) {
    std::filesystem::remove(File());
    if (c.before) std::ofstream(File(), std::ios::binary) << c.before;
    disk->mode = c.cutByTheDisk ? FlakyDisk::Mode::Cut : FlakyDisk::Mode::Write;
    if (c.cutByTheDisk) {
      EXPECT_FALSE(Append(1)) << c.name;
    }
    disk->mode = FlakyDisk::Mode::Write;
    EXPECT_TRUE(Append(2)) << c.name;
    EXPECT_EQ(Lines(File()), c.lines) << c.name;
    EXPECT_EQ(Text(File()).back(), '\n') << c.name;
  }
}

TEST_F(SdkRecordTest, AnUnwritableFileIsOneErrorThenQuietUntilItIsWrittenAgain) {
  disk->mode = FlakyDisk::Mode::Refuse;
  // Records 0 to 26 are refused, which gives the 27 losses reported below.
  for (int n = 0; n < 27; ++n) EXPECT_FALSE(Append(n));
  EXPECT_EQ(log.Count("[Mediation] cannot append init to " + File().string(), LogLevel::Error), 1) << log.Joined();
  EXPECT_EQ(log.Lines().size(), 1u) << log.Joined();

  disk->mode = FlakyDisk::Mode::Write;
  EXPECT_TRUE(Append(27));
  // A second success must not repeat the notice: the count of lost records is reported once per
  // outage.
  EXPECT_TRUE(Append(28));
  EXPECT_EQ(log.Count(File().string() + " is written again; records lost meanwhile: 27", LogLevel::Info), 1)
      << log.Joined();
  EXPECT_EQ(Lines(File()).size(), 2u);

  // Another file is its own matter; a new failure of the first is a new error.
  disk->mode = FlakyDisk::Mode::Refuse;
  writer.Append(File("analytics.jsonl"), {{"event", "level_start"}}, "[Firebase Analytics]", "event");
  Append(29);
  // One error from the first outage, one for analytics.jsonl, and one for ads.jsonl failing anew
  // after it had recovered.
  EXPECT_EQ(log.Count("cannot append", LogLevel::Error), 3) << log.Joined();
}

class SdkRecordCapTest : public SdkRecordTest {
 protected:
  // Small enough to fill often: a record with a two-digit number takes 27 bytes, so seven fit in
  // 189 and an eighth would make 216.
  static constexpr std::uintmax_t kCap = 200;
  SdkRecordCapTest() : SdkRecordTest(kCap) {}
};

TEST_F(SdkRecordCapTest, AFullFileMovesAsideAndEveryRecordStaysWhole) {
  for (int n = 0; n < 60; ++n) ASSERT_TRUE(Append(n));
  std::filesystem::path aside = File();
  aside += ".1";
  std::vector<int> kept;
  // The file moved aside holds the older records, so reading it first gives the numbers in
  // ascending order. Earlier files moved aside have been replaced by then, so the numbers need not
  // begin at 0.
  for (const auto& file : {aside, File()}) {
    EXPECT_LE(std::filesystem::file_size(file), kCap);
    // Parsing throws on a line that is not whole, which fails the test.
    for (const std::string& line : Lines(file)) kept.push_back(nlohmann::json::parse(line).at("n").get<int>());
  }
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(kept.back(), 59) << "the newest record is in the file itself";
  for (size_t i = 1; i < kept.size(); ++i) EXPECT_EQ(kept[i], kept[i - 1] + 1) << "nothing between lost";
  EXPECT_TRUE(log.Lines().empty()) << log.Joined();

  // A full file that cannot move aside stays as it is: the records are refused, not piled on.
  disk->refuseReplace = true;
  // The results are not checked because the first few records may still fit in the room that is
  // left.
  for (int n = 60; n < 70; ++n) Append(n);
  EXPECT_LE(std::filesystem::file_size(File()), kCap);
  EXPECT_EQ(log.Count("cannot be moved to " + aside.string(), LogLevel::Error), 1) << log.Joined();
}

}  // namespace
