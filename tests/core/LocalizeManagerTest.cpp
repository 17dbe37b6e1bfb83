/*
 * Checks how a level's texts are found through the number in its object name, and how the rows are
 * replaced at run time. SetUp loads five rows before each test; Find then goes through
 * GetDataLevel, while LoadSheet and CacheData try to replace the rows. Text that is not an array
 * of rows leaves the loaded ones in place. A reload is answered over HTTP from another thread and
 * takes effect only while the engine is being stepped.
 */
#include "core/LocalizeManager.hpp"

#include <gtest/gtest.h>

#include <httplib.h>

#include <thread>

#include "platform/log/Log.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

// The rows cover the edge cases: a column nobody reads, a padded number, a repeated number,
// missing cells, and a level written as a JSON number instead of text.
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
  // Base classes are constructed before members, so Instance is called after the constructor of
  // EngineTest has finished.
  LocalizeManager* texts = LocalizeManager::Instance();
  void SetUp() override {
    // The asset has to be in place before Init, which reads the rows from it.
    texts->textAsset = std::make_shared<TextAsset>(kSheet);
    texts->Init();
  }
  // Separates two answers: the returned flag says whether the name holds a number, and the
  // optional says whether a row exists for it. Level 99 gives true and no row.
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
  // Outer spaces, a double space and a plus sign are all accepted; the name is read as 3 and
  // matches the cell holding the number 3.
  EXPECT_EQ(Find(" Level  +3 ")->title, "Written as a number");
}

TEST_F(LocalizeTest, NamesThatAreNoNumberOrHaveNoRow) {
  EXPECT_FALSE(Find("Bonus(Clone)", false));
  EXPECT_FALSE(Find("Level 12b", false));
  // 99999999999 does not fit in a 32-bit int, whose largest value is 2147483647, and must be
  // refused rather than wrapped.
  EXPECT_FALSE(Find("Level 99999999999", false));
  EXPECT_FALSE(Find("Level 99(Clone)")) << "a number without a row: true, and no row";
}

TEST_F(LocalizeTest, StartLogsTheLanguage) {
  LogCapture log;
  texts->Init();
  // The capture starts after SetUp has already run Init, so the one line comes from the second
  // call.
  EXPECT_EQ(log.Count("Current: "), 1) << log.Joined();
}

TEST_F(LocalizeTest, ATextThatIsNoSheetLeavesTheRows) {
  LogCapture log;
  // This is valid JSON, but an object where an array of rows is required.
  texts->LoadSheet(R"({"Level": "1"})", "the test sheet");
  EXPECT_EQ(texts->levelData.size(), 5u);
  EXPECT_EQ(log.Count("the test sheet is not a JSON array of rows; the 5 loaded rows stay", LogLevel::Error), 1)
      << log.Joined();
}

TEST_F(LocalizeTest, ReloadsFromTheSheetServiceAndKeepsTheRowsOnABadAnswer) {
  // CacheData accepts only identifiers of 44 characters, so a shorter one would send no request.
  const std::string id(44, 'a');
  httplib::Server server;
  bool good = true;
  // The handler runs on the server's thread and reads good by reference, so changing the flag
  // later switches the answer to one that is not JSON.
  server.Get("/" + id + "/1", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(good ? R"([{"Level": "1", "English version": "Reloaded"}])" : "<html>", "application/json");
  });
  // Binding before the thread starts makes the port known in time to build the address.
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  texts->sheetServiceUrl = "http://127.0.0.1:" + std::to_string(port) + "/";
  texts->sheetId = id;

  texts->CacheData();
  // Stepping lets the engine take up the answer, and the sleep gives the server real time. The
  // limit of 300 rounds keeps a lost answer from hanging the test.
  for (int i = 0; i < 300 && texts->levelData.size() != 1; ++i) {
    engine->Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(texts->levelData.size(), 1u);
  EXPECT_EQ(texts->levelData[0].title, "Reloaded");

  LogCapture log;
  good = false;
  texts->CacheData();
  for (int i = 0; i < 300 && !log.Has("not a JSON array"); ++i) {
    engine->Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(texts->levelData.size(), 1u);
  EXPECT_TRUE(log.Has("the reloaded sheet is not a JSON array of rows; the 1 loaded rows stay")) << log.Joined();
  // The server must stop first: the thread is inside its listen call, and join would otherwise
  // wait forever.
  server.stop();
  serving.join();
}

TEST_F(LocalizeTest, AnIdentifierThatIsNoIdentifierSendsNothing) {
  LogCapture log;
  texts->sheetServiceUrl = "http://127.0.0.1:9";
  texts->sheetId = "../../admin?x=1";
  // The message is checked without stepping the engine, so the refusal happens inside the call
  // itself.
  texts->CacheData();
  EXPECT_TRUE(log.Has("the sheet identifier must be 44 letters")) << log.Joined();
}
