// The shipped game's services through the real program: consent, the app-open advert at the end
// of loading, interstitials after Next with the capping time, the hint's rewarded video, a lost
// close callback, and what analytics.jsonl and ads.jsonl hold afterwards.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/store/SqliteStore.hpp"
#include "tests/app/ShippedGame.hpp"
#include "tests/support/Process.hpp"
#include "tests/support/TempDir.hpp"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

using namespace shipped;

// Consent answered at 1 s stops the bar for that long; the app-open advert then shows for 3 s.
constexpr const char* kConsentAndStart = "at 1 dump consent.json\n+0 press Yes\nat 12.5 dump ready.json\n";

// Each Play runs the game binary as its own process with files under one temporary folder, and the
// tests then judge the run by what it left there: state dumps beside the script, and the
// preferences and logs under data. The data folder outlives a Play, so a second Play in the same
// test is a later start of the same installation.
class ShippedServices : public ::testing::Test {
 protected:
  // Takes sim by value because it adds the probe address to it. A default-constructed Json works
  // too: it is null, and the first index by key turns it into an object.
  ProcessResult Play(const std::string& script, Json sim = Json::object()) {
    fs::path scriptFile = dir.path() / "run.script";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the process starts. A named stream could still hold the text in its buffer.
    std::ofstream(scriptFile) << script;
    sim["network"]["probeUrl"] = probe.url();
    std::ofstream(dir.path() / "sim.json") << sim.dump();
    return RunProcess({kBinary, "--log-level", "info", "--headless", "--content", kContent, "--data-dir", data.string(), "--script",
                       scriptFile.string(), "--sim", (dir.path() / "sim.json").string()});
  }
  // If the run never wrote the dump, ReadText gives an empty string and the parse throws, so the
  // test fails instead of checking an empty state.
  Json Dump(const std::string& name) const { return Json::parse(ReadText(dir.path() / name)); }
  // The path must match in full: asking for "ConsentDialog(Clone)/Panel" is not answered by its
  // child "ConsentDialog(Clone)/Panel/Yes".
  static bool Shows(const Json& dump, const std::string& path) {
    for (auto& o : dump["objects"])
      if (o["path"] == path) return true;
    return false;
  }
  std::vector<Json> Lines(const char* file) const {
    std::vector<Json> lines;
    // A log that was never written yields an empty list, so a check that expects no entries also
    // passes when there is no file.
    std::ifstream in(data / file);
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    return lines;
  }
  std::vector<Json> Events(const std::string& name) const {
    std::vector<Json> found;
    // Lines that set a user property have no "event" key; the empty default lets them fall through
    // without an exception.
    for (auto& line : Lines("analytics.jsonl"))
      if (line.value("event", "") == name) found.push_back(line["parameters"]);
    return found;
  }
  // The "level" parameter of each event of this name, or each value of the user property.
  std::vector<std::string> Levels(const std::string& name) const {
    std::vector<std::string> levels;
    for (auto& line : Lines("analytics.jsonl")) {
      // The conversion to std::string throws when the logged value is a number, so the tests also
      // hold the log to text such as "7".
      if (line.value("event", "") == name) levels.push_back(line["parameters"]["level"]);
      if (line.value("userProperty", "") == name) levels.push_back(line["value"]);
    }
    return levels;
  }
  // What the SDKs recorded of this call, in order.
  std::vector<Json> Calls(const std::string& sdk, const std::string& call) const {
    std::vector<Json> found;
    for (auto& line : Lines("ads.jsonl"))
      if (line["sdk"] == sdk && line["call"] == call) found.push_back(line);
    return found;
  }

  TempDir dir;
  // Built from dir, so it must stay declared after it.
  fs::path data = dir.path() / "data";
  ProbeServer probe;
};

TEST_F(ShippedServices, AFreshStartAsksConsentThenInterstitialsHintsAndTheCappingTimeFollow) {
  // A "+" time counts from the line before it. After Next the dumps therefore fall at 1 s and 2 s,
  // while the interstitial is up, and at 5 s, when it must be gone.
  auto r = Play(std::string(kConsentAndStart) + Solution("Level 1") +
                "+3.5 press Next\n+1 dump inter.json\n+1 dump inter2.json\n+3 dump after.json\n"
                "+0.5 press Hint\n+1 dump rewarded.json\n+3 dump hint.json\n+0 press CloseHint\n"
                "+0.6 press Hint\n+0.6 dump again.json\n+0 press CloseHint\n+0.6 move 0 0\n" +
                Solution("Level 2") + "+3.5 press Next\n+1.5 dump capped.json\n+0 quit\n");
  ASSERT_EQ(r.status, 0) << r.err;

  Json consent = Dump("consent.json");
  EXPECT_TRUE(Shows(consent, "ConsentDialog(Clone)/Panel/Yes"));
  EXPECT_EQ(consent["timeScale"], 0);
  EXPECT_EQ(Dump("ready.json")["prefs"]["ACCEPT_CONSENT"], 1);
  EXPECT_EQ(Calls("AppOpen", "show").size(), 1u) << "the app-open advert at the end of loading";
  EXPECT_FALSE(Calls("Mediation", "loadBanner").empty()) << "a bottom banner";

  Json inter = Dump("inter.json");
  EXPECT_TRUE(Shows(inter, "Interstitial(Clone)/Panel/Countdown"));
  EXPECT_EQ(inter["timeScale"], 0);
  // The two dumps are 1 s apart in the script, so equal times show that the script's clock runs on
  // while the game's is stopped.
  EXPECT_EQ(Dump("inter2.json")["time"], inter["time"]) << "the game clock stands still";
  Json after = Dump("after.json");
  EXPECT_FALSE(Shows(after, "Interstitial(Clone)"));
  EXPECT_EQ(after["timeScale"], 1);
  EXPECT_EQ(after["level"], "Level 2(Clone)");

  EXPECT_TRUE(Shows(Dump("rewarded.json"), "Rewarded(Clone)/Panel/Countdown"));
  Json hint = Dump("hint.json");
  EXPECT_NE(std::find(hint["popups"].begin(), hint["popups"].end(), "HintPopup"), hint["popups"].end()) << hint.dump();
  Json again = Dump("again.json");
  EXPECT_NE(std::find(again["popups"].begin(), again["popups"].end(), "HintPopup"), again["popups"].end())
      << "open for the rest of the level, without a second video";
  EXPECT_FALSE(Shows(again, "Rewarded(Clone)"));

  Json capped = Dump("capped.json");
  EXPECT_FALSE(Shows(capped, "Interstitial(Clone)")) << "within 45 s of the first";
  // Both presses of Next are logged, but only the first had an advert to show; the capped one is
  // the entry with "No".
  auto shows = Events("show_interstitial_ads");
  ASSERT_EQ(shows.size(), 2u);
  EXPECT_EQ(shows[0]["has_ads"], "Yes");
  EXPECT_EQ(shows[1]["has_ads"], "No");
  EXPECT_EQ(Events("impdau_inter_passed").size(), 1u);
  // Hint was pressed twice, yet only the first press may ask for a video.
  ASSERT_EQ(Events("show_rewarded_ads").size(), 1u);
  EXPECT_EQ(Events("show_rewarded_ads")[0]["placement"], "ShowHint");
  EXPECT_EQ(Events("impdau_reward_passed").size(), 1u);
  auto starts = Events("level_start");
  // Level 1, level 2 and the level that the second Next opens; the size is asserted because the
  // next line indexes the list.
  ASSERT_GE(starts.size(), 3u);
  EXPECT_EQ(starts[0]["level"], "1");
  // at() throws when fewer than two wins were logged, where an index would read past the end.
  EXPECT_EQ(Events("level_passed").at(1)["level"], "2");
  EXPECT_FALSE(Events("ad_Impression_ironsource").empty());
  // The key may appear neither in the SDK log nor in the error output. The Calls checks above
  // found entries in ads.jsonl, so this search does not pass merely because the file is absent.
  EXPECT_EQ(ReadText(data / "ads.jsonl").find("riddlet-sim-app-key"), std::string::npos);
  EXPECT_EQ(r.err.find("riddlet-sim-app-key"), std::string::npos);
}

// Level flow hands analytics the number the player sees, which here is neither the catalogue
// index nor the template's number: a remote order puts Level 3 first, and the shown counter was
// left at the seventh level.
TEST_F(ShippedServices, LevelEventsCarryTheShownLevelNumberAcrossLevels) {
  // The game has not run yet, so the folder for its store must be made here.
  fs::create_directories(data);
  {
    // The enclosing block ends the store's life before Play starts the game on the same file.
    auto store = SqliteStore::Open(data / "prefs.sqlite3");
    ASSERT_TRUE(store);
    store->SetInt("CurrentLevel", 0);
    // The stored counter is zero-based: 6 is shown to the player as 7.
    store->SetInt("CurrentLevelDisplayKey", 6);
  }
  Json sim;
  // The order names Level 3 and then Level 1; Level 2 is not in it and comes third, which is why
  // the script plays 3, 1, 2.
  sim["firebase"]["remoteConfig"]["android_data_level_9"] = R"({"levelIndex":[3,1],"changeNumber":1})";
  std::string last = Solution("Level 2");
  // The seeded store holds no consent answer, so this start still needs kPlayable and its consent
  // step. After makes up for a stroke that outlasts its line: with a last stroke of 0.8 s it gives
  // "+3.3", which is 2.5 s after the win.
  auto r = Play(kPlayable + Solution("Level 3") + kNext + Solution("Level 1") + kNext + last + After(last, 2.5) +
                " dump won.json\n+0 quit\n", sim);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Dump("won.json")["prefs"]["CurrentLevel"], 3) << "all three won";
  // Whole lists are compared, so a repeated event fails as well as a missing one. The run quits on
  // the third win without pressing Next, which keeps a fourth level_start out.
  const std::vector<std::string> shown{"7", "8", "9"};
  EXPECT_EQ(Levels("level_start"), shown);
  EXPECT_EQ(Levels("level_passed"), shown);
  EXPECT_EQ(Levels("level_reach"), shown);
}

TEST_F(ShippedServices, ACloseCallbackThatNeverArrivesLeavesTheGamePlayable) {
  Json sim;
  sim["mediation"]["closeCallback"] = "never";
  // The dumps fall 5 s and 15 s after Next: the game must still be waiting at the first and have
  // given up on the callback by the second.
  auto r = Play(std::string(kConsentAndStart) + Solution("Level 1") + "+3.5 press Next\n+5 dump frozen.json\n" +
                "+10 dump thawed.json\n" + Solution("Level 2") + "+2.5 dump won.json\n+0 quit\n", sim);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Dump("frozen.json")["timeScale"], 0);
  EXPECT_EQ(Dump("thawed.json")["timeScale"], 1);
  size_t warning = r.err.find("left the screen without a close callback");
  EXPECT_NE(warning, std::string::npos);
  // The warning may come only once. Had the first search failed, npos + 1 wraps to 0 and this one
  // simply searches the whole text again.
  EXPECT_EQ(r.err.find("left the screen without a close callback", warning + 1), std::string::npos);
  EXPECT_EQ(Dump("won.json")["prefs"]["CurrentLevel"], 2) << "level 2 still wins";
}

TEST_F(ShippedServices, AStoredAnswerIsNotAskedAgain) {
  // Asserted, because the second run proves nothing unless the first one stored its answer.
  ASSERT_EQ(Play("at 1 press No\nat 2 quit\n").status, 0);
  auto r = Play("at 1 dump again.json\n+0 quit\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(Shows(Dump("again.json"), "ConsentDialog(Clone)/Panel"));
  // A refusal is stored as 0. A missing entry would read as null, which does not equal 0, so this
  // also shows that the answer was kept.
  EXPECT_EQ(Dump("again.json")["prefs"]["ACCEPT_CONSENT"], 0);
}

// The consent text says the answer can be changed in the settings: their privacy entry asks
// again over the panel, the back key closes nothing under the dialog, and the new answer is
// stored and reaches the SDK.
TEST_F(ShippedServices, TheSettingsAskConsentAgainAndTheNewAnswerReachesTheSdk) {
  auto r = Play(std::string(kPlayable) + "+0 press Settings\n+0.6 press PrivacyChoices\n+0.6 dump asked.json\n"
                "+0 key Escape\n+0.3 dump back.json\n+0 press No\n+0.3 dump answered.json\n+1.5 quit\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // Both dumps must pass the same checks, since Escape may change nothing while the dialog is
  // open.
  for (const char* name : {"asked.json", "back.json"}) {
    SCOPED_TRACE(name);
    Json asked = Dump(name);
    EXPECT_TRUE(Shows(asked, "ConsentDialog(Clone)/Panel/No"));
    EXPECT_TRUE(Shows(asked, "Canvas/SettingPopup/Panel"));
    EXPECT_EQ(asked["timeScale"], 0);
  }
  // Closing the settings brings an interstitial, so the absence of a request in the log shows that
  // the panel was never closed, not even between the dumps.
  EXPECT_EQ(r.err.find("Interstitial requested"), std::string::npos) << "the settings stayed open";
  Json answered = Dump("answered.json");
  EXPECT_FALSE(Shows(answered, "ConsentDialog(Clone)/Panel"));
  EXPECT_TRUE(Shows(answered, "Canvas/SettingPopup/Panel"));
  EXPECT_EQ(answered["timeScale"], 1);
  EXPECT_EQ(answered["prefs"]["ACCEPT_CONSENT"], 0);
  auto consents = Calls("Mediation", "setConsent");
  // The first call carries the Yes from the start script, the second the No given in the settings.
  ASSERT_EQ(consents.size(), 2u);
  EXPECT_EQ(consents[0]["outcome"], "true");
  EXPECT_EQ(consents[1]["outcome"], "false");
}

}  // namespace
