/*
 * Drives the level text lookup from the loaded sheet to the row a level object gets. The fixture
 * puts a five-row sheet in place and runs Init before each test, so a test that feeds in bad text
 * can tell from a count of 5 that the old rows survived. Lookups go through Find with an object
 * name, while the loading tests call LoadSheet directly or let CacheData fetch from a local HTTP
 * server. Log captures are opened after the set-up, so that they hold the tested call's lines.
 */
#include "core/LocalizeManager.hpp"

#include <gtest/gtest.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <thread>

#include "platform/log/Log.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

// The rows differ in how Level is written: plain text, a zero-padded "012", the same number twice,
// and a JSON number. Only the first row fills all three text columns.
constexpr const char* kSheet = R"json([
  {"Level": "7", "English version": "Tap the biggest", "Hint (English version)": "Look again",
   "Text Win (English)": "Sharp!", "Notes": "ignored"},
  {"Level": "012", "English version": "Padded"},
  {"Level": "12", "English version": "Twelve", "Text Win (English)": "Yes"},
  {"Level": "12", "English version": "Second twelve"},
  {"Level": 3, "English version": "Written as a number"}
])json";

class LocalizeTest : public EngineTest {
 protected:
  LocalizeManager* texts = LocalizeManager::Instance();
  void SetUp() override {
    texts->textAsset = std::make_shared<TextAsset>(kSheet);
    texts->Init();
  }
  // Keeps two answers apart: the checked bool says whether the name holds a number, the returned
  // optional whether a row has that number.
  std::optional<LocalizeManager::LevelData> Find(const std::string& name, bool expectNumber = true) {
    std::optional<LocalizeManager::LevelData> data;
    EXPECT_EQ(texts->GetDataLevel(name, data), expectNumber) << name;
    return data;
  }
};

}  // namespace

TEST_F(LocalizeTest, FindsTheRowOfALevelObject) {
  auto seven = Find("Level 7(Clone)");
  ASSERT_TRUE(seven);
  EXPECT_EQ(seven->title, "Tap the biggest");
  EXPECT_EQ(seven->hint, "Look again");
  EXPECT_EQ(seven->textWin, "Sharp!");
}

TEST_F(LocalizeTest, MatchesOnTheTextOfTheNumberAndTheFirstRowWins) {
  auto twelve = Find("Level 12(Clone)");
  ASSERT_TRUE(twelve);
  EXPECT_EQ(twelve->title, "Twelve") << "\"012\" is not 12, and the second 12 comes too late";
  EXPECT_EQ(twelve->hint, "") << "a missing cell reads as empty";
  // Spaces around the name and a plus sign do not prevent the match, and the number 3 in the sheet
  // compares like the text "3".
  EXPECT_EQ(Find(" Level  +3 ")->title, "Written as a number");
}

TEST_F(LocalizeTest, NamesThatAreNoNumberOrHaveNoRow) {
  EXPECT_FALSE(Find("Bonus(Clone)", false));
  EXPECT_FALSE(Find("Level 12b", false));
  // 99999999999 is beyond the 32-bit maximum of 2147483647 and counts as no number, unlike 99
  // below.
  EXPECT_FALSE(Find("Level 99999999999", false));
  EXPECT_FALSE(Find("Level 99(Clone)")) << "a number without a row: true, and no row";
}

TEST_F(LocalizeTest, StartLogsTheLanguage) {
  LogCapture log;
  texts->Init();
  EXPECT_EQ(log.Count("Current: "), 1) << log.Joined();
}

TEST_F(LocalizeTest, ATextThatIsNoSheetLeavesTheRows) {
  LogCapture log;
  // Valid JSON, but an object: the shape is refused here, not the syntax.
  texts->LoadSheet(R"({"Level": "1"})", "the test sheet");
  EXPECT_EQ(texts->levelData.size(), 5u);
  EXPECT_EQ(log.Count("the test sheet is not a JSON array of rows; the 5 loaded rows stay", LogLevel::Error), 1)
      << log.Joined();
}

TEST_F(LocalizeTest, ReloadsFromTheSheetServiceAndKeepsTheRowsOnABadAnswer) {
  const std::string id(44, 'a');
  httplib::Server server;
  bool good = true;
  server.Get("/" + id + "/1", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(good ? R"([{"Level": "1", "English version": "Reloaded"}])" : "<html>", "application/json");
  });
  // Binding before the thread starts yields the port that the service address needs.
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  texts->sheetServiceUrl = "http://127.0.0.1:" + std::to_string(port) + "/";
  texts->sheetId = id;

  texts->CacheData();
  // The new rows show up only after engine steps, so the loop steps until the five rows have
  // become one, or gives up after 300 tries.
  for (int i = 0; i < 300 && texts->levelData.size() != 1; ++i) {
    engine->Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(texts->levelData.size(), 1u);
  EXPECT_EQ(texts->levelData[0].title, "Reloaded");

  LogCapture log;
  // Changed between the two requests, because the handler reads it on the server's thread.
  good = false;
  texts->CacheData();
  for (int i = 0; i < 300 && !log.Has("not a JSON array"); ++i) {
    engine->Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(texts->levelData.size(), 1u);
  EXPECT_TRUE(log.Has("the reloaded sheet is not a JSON array of rows; the 1 loaded rows stay")) << log.Joined();
  // Stopping makes listen_after_bind return; without it the join would wait for ever.
  server.stop();
  serving.join();
}

TEST_F(LocalizeTest, AnIdentifierThatIsNoIdentifierSendsNothing) {
  LogCapture log;
  texts->sheetServiceUrl = "http://127.0.0.1:9";
  texts->sheetId = "../../admin?x=1";
  texts->CacheData();
  EXPECT_TRUE(log.Has("the sheet identifier must be 44 letters")) << log.Joined();
}

TEST_F(LocalizeTest, InvalidUtf8KeepsTheParsersReason) {
  LogCapture log;
  // The byte 0xFF never occurs in UTF-8. The 5000 letters before it would push the log line past
  // the 400 checked below if the text were quoted whole.
  texts->LoadSheet("[{\"Level\": \"1\", \"English version\": \"" + std::string(5000, 'a') + "\xff\"}]",
                   "the test sheet");
  EXPECT_EQ(texts->levelData.size(), 5u);
  std::vector<LogLine> lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u) << log.Joined();
  EXPECT_NE(lines[0].text.find("the test sheet is not a JSON array of rows; the 5 loaded rows stay (not valid JSON: "),
            std::string::npos) << lines[0].text;
  EXPECT_NE(lines[0].text.find("ill-formed UTF-8"), std::string::npos) << lines[0].text;
  EXPECT_LT(lines[0].text.size(), 400u) << "the bad text itself shows only as an excerpt";
}

TEST_F(LocalizeTest, ALongCellIsCutWithOneWarningNamingItsLevelAndColumn) {
  // Two-byte characters, so a cut inside a sequence would show.
  auto characters = [](const std::string& text) {
    // Counts the bytes that do not continue a sequence, so "é" with its two bytes counts once.
    return std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  };
  // 4000 is the longest text kept whole. It takes 6000 bytes here, so a limit on bytes would fail
  // this first case.
  for (size_t length : {size_t{4000}, size_t{10000}, size_t{100000}, size_t{400000}}) {
    std::string hint;
    for (size_t i = 0; i < length; ++i) hint += i % 2 ? "é" : "a";
    nlohmann::json sheet = {{{"Level", "1"}, {"English version", "Short"}, {"Hint (English version)", hint}}};
    LogCapture log;
    texts->LoadSheet(sheet.dump(), "the test sheet");
    ASSERT_EQ(texts->levelData.size(), 1u);
    const std::string& shown = texts->levelData[0].hint;
    EXPECT_EQ(characters(shown), 4000) << length;
    // The kept text must be an exact prefix: nothing is appended to mark the cut.
    EXPECT_EQ(shown, hint.substr(0, shown.size())) << length;
    EXPECT_EQ(texts->levelData[0].title, "Short");
    EXPECT_EQ(log.Count("the test sheet level 1, column \"Hint (English version)\": a text of " +
                            std::to_string(length) + " characters is cut to its first 4000",
                        LogLevel::Warning),
              length > 4000 ? 1 : 0)
        << log.Joined();
    EXPECT_EQ(log.Lines().size(), length > 4000 ? 1u : 0u) << log.Joined();
  }
}
