// The game as a player meets it: the real program, headless, driven by scripts, judged by its
// state dumps, its store and its log.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <thread>

#include "platform/store/SqliteStore.hpp"
#include "tests/app/ShippedGame.hpp"
#include "tests/support/Process.hpp"
#include "tests/support/TempDir.hpp"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

using namespace shipped;

// The search resumes one character past each match, so overlapping matches count too: "aa" occurs
// twice in "aaa". An empty `part` would match at every position, the end included, so callers pass
// real text.
int Occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Each test gets a fixture of its own, so its folder, store and probe server are not shared with
// other tests. Within one test the folder stays: a second Play is a restart on the same device,
// and deleting `data` between runs turns it into a fresh device.
class GameFlow : public ::testing::Test {
 protected:
  // Declared before `data`, whose initializer reads its path; members are built in the order they
  // are declared.
  TempDir dir;
  fs::path data = dir.path() / "data";
  ProbeServer probe;

  // Builds the command line and writes the two files it names. Both files have fixed names, so a
  // second call overwrites what the first wrote: run one game before preparing the next. A `sim`
  // that is not valid JSON throws from the parse and fails the test.
  std::vector<std::string> Args(const std::string& script, const std::string& sim,
                                const std::vector<std::string>& extra = {}) {
    fs::path scriptFile = dir.path() / "run.script";
    // The stream is a temporary, closed at the end of this statement, so the whole script is on
    // disk before the game starts. The sim file below relies on the same.
    std::ofstream(scriptFile) << script;
    std::vector<std::string> args{kBinary, "--log-level", "info", "--headless", "--content", kContent, "--data-dir",
                                  data.string(), "--script", scriptFile.string()};
    Json settings = sim.empty() ? Json::object() : Json::parse(sim);
    // Indexing creates "network" as null when the test gave none, and assigning the address then
    // turns it into an object. A test that names its own probeUrl keeps it; otherwise the run asks
    // this fixture's server.
    if (!settings["network"].contains("probeUrl")) settings["network"]["probeUrl"] = probe.url();
    fs::path simFile = dir.path() / "sim.json";
    std::ofstream(simFile) << settings.dump();
    args.insert(args.end(), {"--sim", simFile.string()});
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }

  // Runs the game to its end and hands back its exit status and log. Tests assert the status
  // before reading dumps, because a dump left in the folder by an earlier run would otherwise be
  // read as if it came from this one.
  ProcessResult Play(const std::string& script, const std::string& sim = "",
                     const std::vector<std::string>& extra = {}) {
    return RunProcess(Args(script, sim, extra));
  }

  // Reads a dump the script wrote by that name. A missing or cut-off file makes the parse throw,
  // which gtest reports as a failure of the test.
  Json Dump(const std::string& name) const {
    std::ifstream in(dir.path() / name);
    return Json::parse(in);
  }

  // Puts the store in a given state before the game starts. Keys not listed keep their values,
  // which lets a test move a used device to another level without wiping the rest. The ASSERT
  // leaves this function alone, not the calling test, so a test goes on after a failed open.
  void Preset(std::initializer_list<std::pair<const char*, int>> keys) {
    fs::create_directories(data);
    auto store = SqliteStore::Open(data / "prefs.sqlite3");
    ASSERT_TRUE(store);
    for (auto& [key, value] : keys) store->SetInt(key, value);
  }

  // Nothing when the store cannot be opened; -1 for a key never written.
  std::optional<int> Stored(const std::string& key) const {
    auto store = SqliteStore::Open(data / "prefs.sqlite3");
    if (!store) return std::nullopt;
    return store->GetInt(key, -1);
  }

  // The first active object whose path ends with `suffix`.
  static const Json* Object(const Json& dump, const std::string& suffix) {
    // The result points into `dump`, so the dump must outlive it; a temporary dump will do only
    // for a comparison with nullptr in the same expression. A slash in the suffix pins the start
    // of a name: "MainPopup/Brain" does not match "MainPopup/FreeBrain".
    for (const Json& o : dump["objects"]) {
      std::string path = o["path"];
      // The length check has to come first: for a path shorter than the suffix the unsigned
      // subtraction would wrap round and `compare` would throw.
      if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
        return &o;
    }
    return nullptr;
  }

  // Matches an object's whole text, not a part of it, so "LEVEL 1" is not found in "LEVEL 10". The
  // `contains` check is needed because indexing a const object with a missing key is undefined in
  // this JSON library.
  static bool HasText(const Json& dump, const std::string& text) {
    for (const Json& o : dump["objects"])
      if (o.contains("text") && o["text"] == text) return true;
    return false;
  }

  // Looks for an exact name in the dump's own list of popups. Windows such as "Rate(Clone)" or
  // "CheatPopup(Clone)" are looked up with Object by path instead.
  static bool Shows(const Json& dump, const std::string& popup) {
    for (const Json& p : dump["popups"])
      if (p == popup) return true;
    return false;
  }
};

// Follows one start through four dumps: loading, the transition covering it, the transition
// uncovering the level, and the level ready to play. The last part reads the log of the same run.
TEST_F(GameFlow, AFreshStartShowsTheLoadingScreenThenTheFirstLevelWithTheHand) {
  // The consent answer at 1 s holds the loading bar for as long as the dialog was up.
  auto r = Play(std::string(kConsent) + "at 4 dump loading.json\nat 9.3 dump covering.json\nat 9.55 dump centre.json\n" +
                "+0 ad watch\nat 10.2 dump first.json\n+0 quit\n",
                R"({ "firebase": { "fetchSeconds": 0 } })");
  ASSERT_EQ(r.status, 0) << r.err;

  Json loading = Dump("loading.json");
  EXPECT_NE(Object(loading, "Loading(Clone)"), nullptr) << "the loading screen is up";
  EXPECT_EQ(loading["level"], "Level 1(Clone)") << "created behind the loading screen";
  EXPECT_FALSE(Shows(loading, "MainPopup"));

  // The dumps at 9.3 s and 9.55 s bracket the centre of the transition. The loading screen is
  // still there in the first and gone in the second, while the transition shows in both, so the
  // swap happened under cover.
  Json covering = Dump("covering.json");
  EXPECT_NE(Object(covering, "Loading(Clone)"), nullptr);
  EXPECT_TRUE(Shows(covering, "TransitionPopup"));
  EXPECT_NE(Object(covering, "AppOpen(Clone)"), nullptr) << "the app-open advert that ends the loading screen";
  Json centre = Dump("centre.json");
  EXPECT_EQ(Object(centre, "Loading(Clone)"), nullptr) << "destroyed at the centre of the transition";
  EXPECT_TRUE(Shows(centre, "TransitionPopup")) << "still fading out";

  Json first = Dump("first.json");
  EXPECT_FALSE(Shows(first, "TransitionPopup"));
  EXPECT_TRUE(Shows(first, "MainPopup"));
  EXPECT_TRUE(HasText(first, "LEVEL 1"));
  EXPECT_TRUE(HasText(first, "Tap the biggest number"));
  EXPECT_NE(Object(first, "Hint/Hand(Clone)"), nullptr) << "the first-run hand on the hint button";
  EXPECT_EQ(first["prefs"]["IsDoneTutorial"], 1);
  EXPECT_EQ(Occurrences(r.err, "show tutorial"), 1);

  // A start without alarms: no error line, attribution on, its key never shown.
  EXPECT_EQ(Occurrences(r.err, "[error]"), 0) << r.err;
  EXPECT_EQ(Occurrences(r.err, "attribution is off"), 0) << r.err;
  // The key is read from the shipped scene, so the test holds no copy of it. It must be non-empty,
  // or the search of the log would say nothing about it. The last check prints no log when it
  // fails, unlike its neighbours, which keeps the key out of the test's output.
  std::string devKey;
  const Json scene = Json::parse(ReadText(fs::path(kContent) / "Scenes" / "Main.json"));
  for (const Json& object : scene["objects"])
    for (const Json& component : object.value("components", Json::array()))
      if (component["type"] == "Korvan::AppsFlyerManager") devKey = component["devKey"];
  ASSERT_FALSE(devKey.empty());
  EXPECT_EQ(Occurrences(r.err, devKey), 0);
}

// The first run wins a level and watches the change to the next in small time steps; the second
// starts on the same data folder and must come back to that next level.
TEST_F(GameFlow, SolvingALevelLeadsThroughTheWinPopupToTheNextAndARestartResumes) {
  // With 0.25 s each way, a transition started by Next covers until about 0.25 s and uncovers
  // until about 0.5 s. The dumps fall 0.15 s, 0.35 s and 0.6 s after the press: before the swap,
  // after it, and once the transition is gone.
  auto r = Play(std::string(kPlayable) + Solution("Level 1") +
                "+1.5 dump solved.json\n+1.0 dump win.json\n+1.2 dump typed.json\n"
                "+0 press Next\n+0.15 dump covering.json\n+0.2 dump uncovering.json\n"
                "+0.25 dump next.json\n+0 quit\n");
  ASSERT_EQ(r.status, 0) << r.err;

  // The win is already stored 1.5 s after the solution, a second before the dump that shows the
  // win popup. A player who quits in between keeps the level.
  Json solved = Dump("solved.json");
  EXPECT_EQ(solved["prefs"]["CurrentLevel"], 1);
  EXPECT_EQ(solved["prefs"]["CurrentLevelDisplayKey"], 1);
  EXPECT_FALSE(Shows(solved, "MainPopup")) << "the HUD is hidden";
  EXPECT_FALSE(Shows(solved, "WinPopup"));
  EXPECT_TRUE(Shows(Dump("win.json"), "WinPopup"));
  Json typed = Dump("typed.json");
  EXPECT_TRUE(HasText(typed, "The 6 is the biggest number on the screen!"));

  // One 0.25 s transition each way, the level swapped while the screen is covered.
  Json covering = Dump("covering.json");
  EXPECT_TRUE(Shows(covering, "TransitionPopup"));
  EXPECT_EQ(covering["level"], "Level 1(Clone)");
  Json uncovering = Dump("uncovering.json");
  EXPECT_TRUE(Shows(uncovering, "TransitionPopup"));
  EXPECT_EQ(uncovering["level"], "Level 2(Clone)");

  Json next = Dump("next.json");
  EXPECT_FALSE(Shows(next, "TransitionPopup"));
  EXPECT_EQ(next["level"], "Level 2(Clone)");
  EXPECT_TRUE(HasText(next, "LEVEL 2"));
  EXPECT_FALSE(Shows(next, "WinPopup"));
  EXPECT_EQ(Occurrences(r.err, "Interstitial requested"), 1);

  // The same data folder and no Preset: what this run knows of the first comes from what the game
  // itself saved.
  auto again = Play(std::string(kPlayableAgain) + "+0 dump resumed.json\n+0 quit\n");
  ASSERT_EQ(again.status, 0) << again.err;
  Json resumed = Dump("resumed.json");
  EXPECT_EQ(resumed["level"], "Level 2(Clone)");
  EXPECT_TRUE(HasText(resumed, "LEVEL 2"));
  EXPECT_EQ(Object(resumed, "Hand(Clone)"), nullptr) << "no first-run hand on a later start";
  EXPECT_EQ(Occurrences(again.err, "show tutorial"), 0);
}

// Runs its test once for each level name, on top of what GameFlow sets up for each case.
class ShippedLevel : public GameFlow, public ::testing::WithParamInterface<std::string> {};

// Plays the level twice, each time on a fresh device set to the level's place: first the wrong
// attempt, which must leave the stored index alone and open no win popup, then the solution, which
// must do both.
TEST_P(ShippedLevel, IsWonByItsSolutionAndNotByItsWrongAttempt) {
  const std::string& level = GetParam();
  std::vector<std::string> levels = CatalogueLevels();
  // Zero-based, as CurrentLevel is stored: the first level has index 0 and winning it stores 1.
  // Winning the last entry stores an index one past the end of the catalogue.
  int index = static_cast<int>(std::find(levels.begin(), levels.end(), level) - levels.begin());
  for (bool wrong : {true, false}) {
    // Without this the second pass would start from what the first one left behind. Preset creates
    // the folder again.
    fs::remove_all(data);
    Preset({{"CurrentLevel", index}, {"CurrentLevelDisplayKey", index}});
    std::string attempt = Solution(level, wrong);
    auto r = Play(std::string(kPlayable) + attempt + After(attempt, 2.5) + " dump after.json\n+0 quit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    Json after = Dump("after.json");
    EXPECT_EQ(after["level"], level + "(Clone)");
    EXPECT_EQ(after["prefs"]["CurrentLevel"], wrong ? index : index + 1) << (wrong ? "wrong" : "solution");
    EXPECT_EQ(Shows(after, "WinPopup"), !wrong);
  }
}

// The generator turns a level name into a test name, because gtest accepts no spaces there. The
// catalogue is read while gtest registers the tests, so it must be readable before the first one
// runs.
INSTANTIATE_TEST_SUITE_P(EveryCatalogued, ShippedLevel, ::testing::ValuesIn(CatalogueLevels()),
                         [](const auto& p) { return LevelTestName(p.param); });

// Plays the script once to the end to learn how long it takes in real time, then replays it and
// kills the game part of the way through. What is left on disk must open, match what the log shows
// was begun, and be taken up by the next start.
TEST_F(GameFlow, AKilledGameLosesNoCompletedLevelAndKeepsAReadableStore) {
  std::string script = kPlayable;
  for (const char* level : {"Level 1", "Level 2", "Level 3"}) script += Solution(level) + kNext;
  script += "+1.5 quit\n";
  auto began = std::chrono::steady_clock::now();
  auto full = Play(script);
  // Wall-clock time, not the script's own seconds, since the kill is timed in real milliseconds
  // and a headless run goes faster than its script says.
  auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
  ASSERT_EQ(full.status, 0) << full.err;
  ASSERT_EQ(Stored("CurrentLevel"), 3) << "the whole script wins three levels";

  // Killed at moments spread over the same play, each on a fresh device.
  for (double share : {0.2, 0.45, 0.6, 0.75, 0.9}) {
    SCOPED_TRACE(share);
    fs::remove_all(data);
    // If the full play took 2000 ms, the share 0.45 kills the game after 900 ms. Speed varies from
    // run to run, so the checks below do not assume which level a share reaches.
    auto r = RunProcessKilledAfter(Args(script, ""), static_cast<int>(took.count() * share));
    std::optional<int> stored = Stored("CurrentLevel");
    ASSERT_TRUE(stored) << "the store opens after a kill";
    // Stored gives -1 for a key never written, which here means no level was won before the kill.
    int won = std::max(*stored, 0);
    // Each level started leaves one such line, and a level after the first starts once the one
    // before is won. Three starts in the log therefore demand at least two stored wins. Three are
    // allowed as well: the kill may fall after a win is saved and before the next level starts.
    int begun = Occurrences(r.err, "Initialize level success");
    EXPECT_GE(won, begun - 1) << "every level after the first began after a stored win";
    auto next = Play(std::string(kPlayableAgain) + "+0 dump next.json\n+0 quit\n");
    ASSERT_EQ(next.status, 0) << next.err;
    // A store without a single win may lack the key, so it defaults to 0 here, the same value
    // `won` takes in that case.
    EXPECT_EQ(Dump("next.json")["prefs"].value("CurrentLevel", 0), won);
  }
}

// Three starts: one that fetches an order, one that has to fall back on the order saved by the
// first, and one on a fresh device that is given text which is no order.
TEST_F(GameFlow, TheRemoteOrderIsAppliedAndCachedAndABadOneLeavesTheCatalogueOrder) {
  // The remote value is a string that holds JSON, hence the escaped quotes: parsing the sim strips
  // one layer and leaves the order as text. Its list begins with 3, so a fresh device starts with
  // Level 3.
  auto remote = Play(kPlayable + "+0 dump remote.json\n+0 quit\n",
                     R"({ "firebase": { "remoteConfig": { "android_data_level_9":
                          "{\"version\":1,\"levelIndex\":[3,1],\"changeNumber\":7}" } } })");
  ASSERT_EQ(remote.status, 0) << remote.err;
  Json first = Dump("remote.json");
  EXPECT_EQ(first["level"], "Level 3(Clone)");
  EXPECT_EQ(first["prefs"]["ReportChangeConfigKey"], 7);
  EXPECT_NE(ReadText(data / "files" / "LevelSort.txt").find("\"changeNumber\":7"), std::string::npos);

  // A device that lost its fetched values and cannot fetch: the cached order.
  fs::remove(data / "files" / "firebase-remote-config.json");
  auto cached = Play(std::string(kPlayableAgain) + "+0 dump cached.json\n+0 quit\n", R"({ "firebase": { "fetch": "failure" } })");
  ASSERT_EQ(cached.status, 0) << cached.err;
  EXPECT_EQ(Dump("cached.json")["level"], "Level 3(Clone)");

  // The saved order has to go as well, or Level 3 could still come first and hide how the bad
  // value is handled.
  fs::remove_all(data);
  auto bad = Play(kPlayable + "+0 dump bad.json\n+0 quit\n",
                  R"({ "firebase": { "remoteConfig": { "android_data_level_9": "levels 3 and 1" } } })");
  ASSERT_EQ(bad.status, 0) << bad.err;
  EXPECT_EQ(Dump("bad.json")["level"], "Level 1(Clone)");
  // The change number is absent rather than 0, so a refused order leaves no trace in the
  // preferences.
  EXPECT_FALSE(Dump("bad.json")["prefs"].contains("ReportChangeConfigKey"));
}

// The shown number is the stored display count plus one, so 100 gives "LEVEL 101". Which level is
// played is left open; the test asks that there is one and that no creation failed on the way.
TEST_F(GameFlow, AnIndexPastTheCatalogueStillPlays) {
  Preset({{"CurrentLevel", 100}, {"CurrentLevelDisplayKey", 100}});
  auto r = Play(kPlayable + "+0 dump past.json\n+0 quit\n");
  ASSERT_EQ(r.status, 0) << r.err;
  Json past = Dump("past.json");
  ASSERT_TRUE(past["level"].is_string());
  EXPECT_TRUE(HasText(past, "LEVEL 101"));
  EXPECT_EQ(r.err.find("init level fail"), std::string::npos) << r.err;
}

// Breaks the second catalogue entry and starts the game on it. The game must move on to the third,
// and advance the stored index without advancing the number the player sees.
TEST_F(GameFlow, ALevelThatCannotBeCreatedIsSkippedForTheNextUnderTheHud) {
  // The level is broken in a copy, so the shipped content stays whole for the other tests.
  fs::path content = dir.path() / "content";
  fs::copy(kContent, content, fs::copy_options::recursive);
  std::vector<std::string> names = CatalogueLevels();
  // NaN is not valid JSON, so reading this level fails at the parse. The stream replaces the
  // copied file's content.
  std::ofstream(content / "Levels" / (names[1] + ".json")) << R"({ "name": "broken", "layer": NaN })";
  Preset({{"CurrentLevel", 1}, {"CurrentLevelDisplayKey", 1}});
  std::vector<std::string> args = Args(kPlayable + "+0 quit\n", "");
  *(std::find(args.begin(), args.end(), "--content") + 1) = content.string();
  auto r = RunProcess(args);
  ASSERT_EQ(r.status, 0) << r.err;
  // This script adds nothing but a quit, so the dump is the one kPlayable itself writes.
  Json ready = Dump("ready.json");
  EXPECT_EQ(ready["level"], names[2] + "(Clone)");
  EXPECT_TRUE(HasText(ready, "LEVEL 2")) << "the shown number counts only levels won";
  EXPECT_TRUE(Shows(ready, "MainPopup"));
  // The index goes from 1 to 2 past the broken level, while the display count stays at 1 and is
  // shown as "LEVEL 2".
  EXPECT_EQ(Stored("CurrentLevel"), 2);
  EXPECT_EQ(Stored("CurrentLevelDisplayKey"), 1);
  // Together with the next check this says that the log's single error line is the one naming the
  // broken level and the reason.
  EXPECT_EQ(Occurrences(r.err, "[error]"), 1) << r.err;
  EXPECT_EQ(Occurrences(r.err, "[error] Something wrong =)), init level fail: " + names[1] + ": Levels/" + names[1] +
                                   ".json: not valid JSON"),
            1)
      << r.err;
}

// Three runs on one device: switch everything off, restart and find it still off, then switch
// vibration back on. A wrong attempt serves as the tap that would make the phone vibrate.
TEST_F(GameFlow, TheSettingsTogglesPersistAndTakeEffectAtOnce) {
  auto r = Play(std::string(kPlayable) +
                "+0 press Settings\n+0.6 press Sound\n+0.1 press Music\n+0.1 press Vibrate\n"
                "+0.1 press CloseSettings\n" + kInterstitialWatched + "+0 dump set.json\n" + Solution("Level 1", true) +
                "+0.5 dump tapped.json\n+0 quit\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // The stored values mean "off": one press on a fresh device gives 1, and the press in the third
  // run brings vibrate back to 0.
  Json set = Dump("set.json");
  EXPECT_EQ(set["prefs"]["sound"], 1);
  EXPECT_EQ(set["prefs"]["music"], 1);
  EXPECT_EQ(set["prefs"]["vibrate"], 1);
  EXPECT_FALSE(Shows(set, "SettingPopup"));
  // `set.json` is taken before the wrong attempt and `tapped.json` after it, so an unchanged
  // haptics entry means the attempt caused none.
  EXPECT_EQ(Dump("tapped.json")["haptics"], set["haptics"]) << "no vibration once it is off";

  // Still off after a restart: wrong taps stay silent to the hand.
  auto again = Play(std::string(kPlayableAgain) + Solution("Level 1", true) + "+0.5 dump again.json\n+0 quit\n");
  ASSERT_EQ(again.status, 0) << again.err;
  Json after = Dump("again.json");
  EXPECT_EQ(after["prefs"]["vibrate"], 1);
  EXPECT_EQ(Dump("ready.json")["haptics"], after["haptics"]);

  // And on again.
  auto on = Play(std::string(kPlayableAgain) + "+0 press Settings\n+0.6 press Vibrate\n+0.1 press CloseSettings\n" +
                 kInterstitialWatched + "+0 dump on.json\n" + Solution("Level 1", true) + "+0.5 dump buzz.json\n+0 quit\n");
  ASSERT_EQ(on.status, 0) << on.err;
  EXPECT_EQ(Dump("on.json")["prefs"]["vibrate"], 0);
  // The counterpart of the silent runs: the same attempt does change the haptics entry when
  // vibration is on, so their silence was not for lack of a vibration to suppress.
  EXPECT_NE(Dump("buzz.json")["haptics"], Dump("on.json")["haptics"]);
}

// Where Level 4 stands in the catalogue; it is shown as the fourth level in the rate cases.
int PlaceOf(const std::string& level) {
  // The index is zero-based, as CurrentLevel stores it. A name missing from the catalogue gives
  // the length of the list, one past its last entry.
  std::vector<std::string> levels = CatalogueLevels();
  return static_cast<int>(std::find(levels.begin(), levels.end(), level) - levels.begin());
}

// Offered at the levels shown as 5 and 10: after Later it comes again, after RATE NOW never.
TEST_F(GameFlow, TheRatePopupComesAtItsLevelsUntilThePlayerRates) {
  // Index 8 is the ninth entry, the one played when the device is later set to the level shown as
  // 9.
  const std::string ninth = CatalogueLevels()[8];
  // Each answer is also the name of the button the script presses, and each starts on a fresh
  // device.
  for (const std::string answer : {"Later", "RateNow"}) {
    SCOPED_TRACE(answer);
    const bool rated = answer == "RateNow";
    fs::remove_all(data);
    // The place and the shown number are set apart: the level played is Level 4, wherever the
    // catalogue has it, while the display count 3 makes it "LEVEL 4". Winning it leads to "LEVEL
    // 5", where the popup is due.
    Preset({{"CurrentLevel", PlaceOf("Level 4")}, {"CurrentLevelDisplayKey", 3}});  // the level shown as 4
    auto r = Play(std::string(kPlayable) + Solution("Level 4") + kNext + "+0 dump rate.json\n+0 press " + answer +
                  "\n+0.2 dump answered.json\n+0 quit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    Json rate = Dump("rate.json");
    EXPECT_TRUE(HasText(rate, "LEVEL 5"));
    EXPECT_NE(Object(rate, "Rate(Clone)"), nullptr);
    EXPECT_EQ(rate["prefs"]["RateIndexKey"], 4);
    Json answered = Dump("answered.json");
    EXPECT_EQ(Object(answered, "Rate(Clone)"), nullptr) << "closed by the press";
    // The key may never have been written after Later, so a missing one counts as 0.
    EXPECT_EQ(answered["prefs"].value("IsRated", 0), rated ? 1 : 0);
    EXPECT_EQ(Occurrences(r.err, "opening the store page market://details?id=com.korvan.riddlet"), rated ? 1 : 0);

    auto again = Play(std::string(kPlayableAgain) + "+0 dump again.json\n+0 quit\n");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(Object(Dump("again.json"), "Rate(Clone)"), nullptr) << "a start is not a level change";

    // Preset changes these two keys and leaves the others, so the player's earlier answer is still
    // in the store when "LEVEL 10" comes up.
    Preset({{"CurrentLevel", 8}, {"CurrentLevelDisplayKey", 8}});  // the level shown as 9, on the same device
    auto later = Play(std::string(kPlayableAgain) + Solution(ninth) + kNext + "+0 dump tenth.json\n+0 quit\n");
    ASSERT_EQ(later.status, 0) << later.err;
    Json tenth = Dump("tenth.json");
    EXPECT_TRUE(HasText(tenth, "LEVEL 10"));
    // After Later the popup has to be back at this level; after RATE NOW it has to stay away.
    EXPECT_EQ(Object(tenth, "Rate(Clone)") != nullptr, !rated);
  }
}

// Retry is pressed twice. The first press, still offline, must leave the panel open; the second
// comes after the network is back and must close it. The answer is a real one, from the fixture's
// probe server.
TEST_F(GameFlow, ALostConnectionOpensThePanelAndARetryClosesItOnceTheProbeAnswers) {
  auto r = Play(std::string(kPlayable) + Solution("Level 1") +
                "+3.5 net off\n+0 press Next\n+0.6 ad watch\n+1.1 dump lost.json\n+0 press Retry\n+1 dump still.json\n"
                // The answer comes on real time, which a headless run outpaces: give it many frames.
                "+0 net on\n+0 press Retry\n+20 dump back.json\n+0 quit\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("lost connection"), std::string::npos);
  EXPECT_NE(Object(Dump("lost.json"), "Check Connect(Clone)"), nullptr);
  EXPECT_NE(Object(Dump("still.json"), "Check Connect(Clone)"), nullptr) << "still offline";
  EXPECT_EQ(Object(Dump("back.json"), "Check Connect(Clone)"), nullptr) << r.err;
}

// One full-screen cover at a time: the panel of a connection lost on Next waits while the
// interstitial's loading cover is up, before the advert and in the second after it.
TEST_F(GameFlow, TheNoConnectionPanelWaitsForTheAdvertsLoadingCoverToGo) {
  // Counted from the press on Next, the dumps fall at 0.45 s, 1.1 s and 1.8 s, and the advert is
  // watched at 0.6 s. The cover stays one second after the advert, until about 1.6 s, so the
  // second dump still finds it and the third does not.
  auto r = Play(std::string(kPlayable) + Solution("Level 1") +
                "+3.5 net off\n+0 press Next\n+0.45 dump opening.json\n+0.15 ad watch\n+0.5 dump closed.json\n"
                "+0.7 dump gone.json\n+0 quit\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const char* cover = "LoadingAdsCanvas/LoadingAds(Clone)";
  const char* panel = "Check Connect(Clone)";
  for (const char* name : {"opening.json", "closed.json"}) {
    SCOPED_TRACE(name);
    Json covered = Dump(name);
    EXPECT_NE(Object(covered, cover), nullptr);
    EXPECT_EQ(Object(covered, panel), nullptr);
  }
  // Compares places in the log, where the earlier event has the smaller offset. If the connection
  // was never reported lost, `find` gives the largest possible value and the check fails.
  EXPECT_LT(r.err.find("lost connection"), r.err.find("show success Interstitial")) << "lost while the cover was up";
  Json gone = Dump("gone.json");
  EXPECT_EQ(Object(gone, cover), nullptr);
  EXPECT_NE(Object(gone, panel), nullptr);
}

// Covers over a level, and a tap on an item under each: the item hears nothing (no mark, no
// reaction, no haptic) while the cover is up, and the same tap works once it is gone.
TEST_F(GameFlow, NoTapOnTheUiReachesTheLevelUnderIt) {
  // One row of the table. `reach` has to write up.json, the state the later dumps are compared
  // with, and the level fields are what Preset stores before the run.
  struct Cover {
    const char* name;
    int level;             // index of the level played
    int display;           // the number it is shown with, less one
    std::string reach;     // the script up to the moment the cover is up
    const char* cover;     // the object that covers, up for at least 0.1 s more
    const char* item;      // world point of an item under it
    const char* reaction;  // what the tap on that item shows
    std::string uncover;   // the script that takes the cover away; empty: it stays
  };
  const std::string level1 = std::string(kPlayable) + Solution("Level 1");
  // The item tapped belongs to the level that lies under the cover at that moment. The rows that
  // press Next tap an item of the level that follows: in the transition row the tap comes 0.3 s
  // after the press, after the swap at about 0.25 s and before the transition ends at about 0.5 s.
  const Cover covers[] = {
      {"loading screen", 0, 0, std::string(kConsent) + "at 4 dump up.json\n", "Loading(Clone)", "-3 3.2",
       "items/870/mark", kPlayableAgain},
      {"app-open advert", 0, 0, std::string(kConsent) + "at 10.2 dump up.json\n", "AppOpen(Clone)", "-3 3.2",
       "items/870/mark", "+0 ad watch\n+0.3 dump closed.json\n"},
      {"hint popup", 0, 0, std::string(kPlayable) + "+0 press Hint\n+0.6 dump up.json\n", "Canvas/HintPopup",
       "-3 3.2", "items/870/mark", "+0 press CloseHint\n+0.5 dump closed.json\n"},
      {"settings popup", 0, 0, std::string(kPlayable) + "+0 press Settings\n+0.6 dump up.json\n",
       "Canvas/SettingPopup", "-3 3.2", "items/870/mark", "+0 press CloseSettings\n" + kInterstitialWatched + "+0 dump closed.json\n"},
      {"transition", 0, 0, level1 + "+3.5 press Next\n+0.2 dump up.json\n", "Canvas/TransitionPopup",
       "-3.4 -3.6", "scale/tiltFeathers", "+0 ad watch\n+1.1 dump over.json\n"},
      {"interstitial", 0, 0, level1 + "+3.5 press Next\n+0.6 dump up.json\n", "Interstitial(Clone)", "-3.4 -3.6",
       "scale/tiltFeathers", "+0 ad watch\n+1.1 dump over.json\n"},
      {"no-connection panel", 0, 0, level1 + "+3.5 net off\n+0 press Next\n+0.6 ad watch\n+1.1 dump up.json\n",
       "Check Connect(Clone)", "-3.4 -3.6", "scale/tiltFeathers", ""},
      {"rate popup", PlaceOf("Level 4"), 3, std::string(kPlayable) + Solution("Level 4") + kNext + "+0 dump up.json\n",
       "Rate(Clone)", "0 3", "items/tomorrow/mark", "+0 press Later\n+0.2 dump later.json\n"},
  };
  for (const Cover& c : covers) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data);
    Preset({{"CurrentLevel", c.level}, {"CurrentLevelDisplayKey", c.display}});
    // Taps the row's item 0.1 s after the last step and dumps 0.3 s after that. Using it for both
    // halves keeps the covered and the uncovered tap identical.
    auto tap = [&](const char* dump) { return std::string("+0.1 wtap ") + c.item + "\n+0.3 dump " + dump + "\n"; };
    // A row whose cover stays gets no second tap, so its run writes no open.json.
    auto r = Play(c.reach + tap("covered.json") + (c.uncover.empty() ? "" : c.uncover + tap("open.json")) +
                  "+0 quit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    Json up = Dump("up.json");
    // Taken before the tap. Without the cover in place, the checks on covered.json would say
    // nothing about it.
    ASSERT_NE(Object(up, c.cover), nullptr) << "the cover is up";
    Json covered = Dump("covered.json");
    EXPECT_EQ(Object(covered, c.reaction), nullptr) << "the covered item heard the tap";
    EXPECT_EQ(covered["haptics"], up["haptics"]);
    // An open.json in the folder would be the one from an earlier row, so it must not be read for
    // this one.
    if (c.uncover.empty()) continue;
    // Guards the first half against passing for the wrong reason: a tap that misses the item would
    // also show no reaction and no haptic.
    Json open = Dump("open.json");
    EXPECT_EQ(Object(open, c.cover), nullptr);
    EXPECT_NE(Object(open, c.reaction), nullptr) << "without the cover the same tap lands";
    EXPECT_NE(open["haptics"], up["haptics"]);
  }
}

// The HUD and the first level at the screen shapes of today's phones and tablets, each with a safe
// area such a device has, checked on the dump's screen rectangles; the screenshots stay in the build
// folder for a person to look at. That every level draws inside the play area, which the camera
// shows whole between the bars, ShippedLevelsTest checks in world units, without a run per phone.
struct Phone {
  // Sizes are in pixels, for a phone held upright; the insets exist for top and bottom alone, and
  // the runs pass 0 for the sides.
  int width, height;
  int top, bottom;  // safe-area insets in pixels
};

// gtest finds this function through the argument's type and prints a failing case with it;
// otherwise it would show the bytes of the struct.
void PrintTo(const Phone& s, std::ostream* out) {
  *out << s.width << "x" << s.height << " safe " << s.top << "," << s.bottom;
}

// "1080x1920": the --size of a run and the name of a case.
std::string SizeOf(const Phone& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// Each size names a test case through SizeOf, so two entries with the same width and height would
// clash, even with different insets.
const Phone kPhones[] = {{720, 1280, 0, 0}, {1080, 1920, 0, 0}, {1080, 2400, 110, 60}, {1440, 3200, 150, 84},
                         {1536, 2048, 48, 40}};

// Screen rectangles of a dump, on a phone's screen.
class OnAPhone : public GameFlow {
 protected:
  // Edges in pixels, with y growing downwards: y0 is the top edge and y1 the bottom one.
  struct Box {
    double x0, y0, x1, y1;
    bool Inside(const Box& o) const {
      constexpr double kSlack = 0.5;  // a rounded pixel
      return x0 >= o.x0 - kSlack && y0 >= o.y0 - kSlack && x1 <= o.x1 + kSlack && y1 <= o.y1 + kSlack;
    }
    // The comparisons are strict, so boxes that merely share an edge, such as 0 to 100 and 100 to
    // 200, do not overlap.
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  };
  // A dump gives a rectangle as x, y, width and height: [10, 20, 30, 40] becomes the edges 10, 20,
  // 40, 60. Call it on objects that have a "rect".
  static Box BoxOf(const Json& object) {
    const Json& r = object["rect"];
    double x = r[0], y = r[1], w = r[2], h = r[3];
    return {x, y, x + w, y + h};
  }
  static std::string Describe(const Json& object) { return object["path"].get<std::string>() + " " + object["rect"].dump(); }
  // On 1080x2400 with insets 110 and 60 the safe area runs from y 110 to y 2340, over the full
  // width.
  static Box SafeOf(const Phone& s) { return {0, double(s.top), double(s.width), double(s.height - s.bottom)}; }
  // The script played at the phone's size and safe area.
  ProcessResult PlayOn(const Phone& s, const std::string& script) {
    // The order is top, bottom, then the two sides: insets 110 and 60 become "110,60,0,0".
    return Play(script, "", {"--size", SizeOf(s), "--safe-area", std::to_string(s.top) + "," + std::to_string(s.bottom) + ",0,0"});
  }
  // Where a screenshot on this phone goes: the build folder, for a person to look at.
  static fs::path ShotOn(const Phone& s, const std::string& name) {
    // This folder lies outside the test's temporary one, so the pictures outlive the run. It is
    // created here, before the game is asked to write into it, and a later run on the same size
    // replaces the picture.
    fs::path shot = fs::path(RIDDLET_BINARY_DIR) / "layout-screenshots" / SizeOf(s) / (name + ".png");
    fs::create_directories(shot.parent_path());
    std::cout << "[ layout   ] " << shot.string() << "\n";
    return shot;
  }
};

class Layout : public OnAPhone, public ::testing::WithParamInterface<Phone> {};

// One dump of the first catalogued level answers four questions in turn: whether the HUD lies on
// the screen and in the safe area, whether its controls keep apart, where the banner stands, and
// whether the level draws between the bars.
TEST_P(Layout, TheHudStaysClearAndTheLevelFitsBetweenItsBars) {
  const Phone& s = GetParam();
  const Box screen{0, 0, double(s.width), double(s.height)};
  const Box safe = SafeOf(s);
  const std::string level = CatalogueLevels().front();
  auto r = PlayOn(s, kPlayable + "+0 dump layout.json\n+0 screenshot " + ShotOn(s, level).string() + "\n+0 quit\n");
  ASSERT_EQ(r.status, 0) << r.err;
  Json dump = Dump("layout.json");

  // Objects without a rectangle are passed over. What is under the Canvas must be on the screen,
  // and the main popup's children and the tool tag must also keep to the stricter safe area.
  for (const Json& o : dump["objects"]) {
    std::string path = o["path"];
    if (!o.contains("rect")) continue;
    if (path.rfind("Canvas/", 0) == 0) {
      EXPECT_TRUE(BoxOf(o).Inside(screen)) << Describe(o);
    }
    if (path.rfind("Canvas/MainPopup/", 0) == 0 || path.rfind("Canvas/Tool/", 0) == 0) {
      EXPECT_TRUE(BoxOf(o).Inside(safe)) << Describe(o) << " outside the safe area";
    }
  }

  // The pointers lead into `dump`, which lives to the end of the test. Each is asserted as it is
  // found, since the checks below dereference them without asking again.
  std::vector<const Json*> controls;
  for (const char* control : {"MainPopup/Settings", "MainPopup/Hint", "MainPopup/FreeBrain", "MainPopup/levelLabel",
                              "MainPopup/Brain", "Canvas/Tool", "MainPopup/TitleCard"}) {
    controls.push_back(Object(dump, control));
    ASSERT_NE(controls.back(), nullptr) << control;
  }
  // Starting `j` after `i` compares each pair once and no control with itself: 21 pairs for the
  // seven controls.
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t j = i + 1; j < controls.size(); ++j)
      EXPECT_FALSE(BoxOf(*controls[i]).Overlaps(BoxOf(*controls[j])))
          << Describe(*controls[i]) << " overlaps " << Describe(*controls[j]);

  // The bottom banner has a strip of its own, above the safe area's bottom edge.
  const Json* banner = Object(dump, "Banner(Clone)/AdBanner");
  ASSERT_NE(banner, nullptr) << "the banner is up";
  EXPECT_TRUE(BoxOf(*banner).Inside(safe)) << Describe(*banner);
  // One pixel of tolerance for rounding; the check before it keeps the banner from hanging below
  // the edge by more than half a pixel.
  EXPECT_NEAR(BoxOf(*banner).y1, safe.y1, 1) << Describe(*banner) << " stands on the safe area's bottom edge";
  for (const Json* control : controls)
    EXPECT_FALSE(BoxOf(*control).Overlaps(BoxOf(*banner))) << Describe(*control) << " is under the banner";

  // The play area lies between the bars, and everything the level draws lies in it.
  const Json* area = Object(dump, "MainPopup/PlayArea");
  ASSERT_NE(area, nullptr);
  Box play = BoxOf(*area);
  // With y growing downwards, the area must start at or below the title card's bottom edge and, in
  // the loop that follows, end at or above the top edge of each thing beneath it.
  EXPECT_GE(play.y0, BoxOf(*Object(dump, "MainPopup/TitleCard")).y1);
  for (const char* bottom : {"MainPopup/FreeBrain", "MainPopup/Hint", "Canvas/Tool", "Banner(Clone)/AdBanner"})
    EXPECT_LE(play.y1, BoxOf(*Object(dump, bottom)).y0) << bottom;
  int drawn = 0;
  std::vector<std::string> levelCanvases;  // a level's own screen-space layer (a finger hand) covers the screen
  for (const Json& o : dump["objects"]) {
    std::string path = o["path"];
    if (path.rfind(level + "(Clone)/", 0) != 0 || !o.contains("rect")) continue;
    // The exemption is for the backdrop object itself; its children are still checked against the
    // play area.
    if (path == level + "(Clone)/scene") continue;  // the backdrop fills the screen behind the HUD
    // Inside in both directions means the same rectangle as the screen, give or take the slack. A
    // layer is recognised when the loop reaches it, so the dump must list it before its children
    // for them to be left out.
    if (BoxOf(o).Inside(screen) && screen.Inside(BoxOf(o))) levelCanvases.push_back(path + "/");
    bool onCanvas = false;
    // The stored path ends with a slash, so "Finger/" covers the layer and what lies under it but
    // not a neighbour called "Finger2". The first comparison catches the layer itself, whose path
    // has no slash at its end.
    for (const std::string& canvas : levelCanvases) onCanvas = onCanvas || path + "/" == canvas || path.rfind(canvas, 0) == 0;
    if (onCanvas) continue;
    ++drawn;
    EXPECT_TRUE(BoxOf(o).Inside(play)) << Describe(o) << " outside the play area " << area->dump();
  }
  // Keeps the loop from passing by finding nothing, as it would if the level's objects no longer
  // began with its name.
  EXPECT_GT(drawn, 1);
}

INSTANTIATE_TEST_SUITE_P(Phones, Layout, ::testing::ValuesIn(kPhones),
                         [](const ::testing::TestParamInfo<Phone>& param) { return SizeOf(param.param); });

class SettingsLayout : public OnAPhone, public ::testing::WithParamInterface<Phone> {};

// The settings panel, privacy entry included, stands whole in the safe area of every phone, its
// rows apart and its controls on the panel.
TEST_P(SettingsLayout, ThePanelFitsTheSafeAreaWithItsRowsApart) {
  // The dump is taken 0.6 s after the press, the same wait the other tests give this panel, and
  // the screenshot shows the same moment.
  const Phone& s = GetParam();
  auto r = PlayOn(s, kPlayable + "+0 press Settings\n+0.6 dump settings.json\n+0 screenshot " +
                         ShotOn(s, "settings").string() + "\n+0 quit\n");
  ASSERT_EQ(r.status, 0) << r.err;
  Json dump = Dump("settings.json");
  const Json* panel = Object(dump, "Canvas/SettingPopup/Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(BoxOf(*panel).Inside(SafeOf(s))) << Describe(*panel);
  // The ribbon counts as a row here, so the first row may not slide under it. Rows are compared
  // with one another; it is the controls that must lie on the panel.
  std::vector<const Json*> rows;
  for (const char* row : {"Panel/Ribbon", "Panel/SoundRow", "Panel/MusicRow", "Panel/VibrateRow", "Panel/PrivacyRow"}) {
    rows.push_back(Object(dump, row));
    ASSERT_NE(rows.back(), nullptr) << row;
  }
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t j = i + 1; j < rows.size(); ++j)
      EXPECT_FALSE(BoxOf(*rows[i]).Overlaps(BoxOf(*rows[j]))) << Describe(*rows[i]) << " overlaps " << Describe(*rows[j]);
  for (const char* control : {"SoundRow/Sound", "MusicRow/Music", "VibrateRow/Vibrate", "PrivacyRow/PrivacyChoices"}) {
    const Json* found = Object(dump, control);
    ASSERT_NE(found, nullptr) << control;
    EXPECT_TRUE(BoxOf(*found).Inside(BoxOf(*panel))) << Describe(*found);
  }
}

INSTANTIATE_TEST_SUITE_P(Phones, SettingsLayout, ::testing::ValuesIn(kPhones),
                         [](const ::testing::TestParamInfo<Phone>& param) { return SizeOf(param.param); });

}  // namespace

// Two dumps of one start, at 0.05 s in the loader scene and at 1 s in the game scene. The setting
// that keeps the screen awake must hold in both, so the scene change may not drop it.
TEST_F(GameFlow, TheGameStartsInItsLoaderSceneWhichLoadsTheGameSceneAndKeepsTheScreenAwake) {
  auto r = Play("at 0.05 dump preload.json\nat 1 dump main.json\n+0 quit\n");
  ASSERT_EQ(r.status, 0) << r.err;
  Json preload = Dump("preload.json");
  EXPECT_EQ(preload["scene"], "Preload");
  EXPECT_EQ(preload["neverSleep"], true);
  Json main = Dump("main.json");
  EXPECT_EQ(main["scene"], "Main");
  EXPECT_EQ(main["neverSleep"], true);
  EXPECT_NE(Object(main, "Loading(Clone)"), nullptr);
  EXPECT_FALSE(main["prefs"].contains("PrevOfMain")) << "the loader is no scene to go back to";
}

// Sends the key in both forms the script has, Escape for the settings and `back` for the hint,
// then once more with neither open. That last press must leave the main popup and the level as
// they were.
TEST_F(GameFlow, TheBackKeyClosesTheTopPopupAndNothingElse) {
  // Closing the settings brings an interstitial, watched before the hint is opened.
  auto r = Play(std::string(kPlayable) +
                "+0 press Settings\n+0.6 key Escape\n+0.5 dump settings.json\n" + kInterstitialWatched + "+0 press Hint\n"
                "+0.6 back\n+0.5 dump hint.json\n+0 back\n+0.5 dump nothing.json\n+0 quit\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(Shows(Dump("settings.json"), "SettingPopup"));
  // The settings' close brings one interstitial. The count stays at one to the end of the run, so
  // closing the hint by the key requests none.
  EXPECT_EQ(Occurrences(r.err, "Interstitial requested"), 1) << "closed as its close button does";
  EXPECT_FALSE(Shows(Dump("hint.json"), "HintPopup"));
  Json nothing = Dump("nothing.json");
  EXPECT_TRUE(Shows(nothing, "MainPopup"));
  EXPECT_EQ(nothing["level"], "Level 1(Clone)");
}

// Starts each of the two levels on a fresh device and reads the captions of the tool tag from the
// dump.
TEST_F(GameFlow, TheTagNamesTheGestureALevelAsksForWhateverKindItCarries) {
  // Both kinds of level carry DragAndDrop; only the moving one is played by dragging.
  struct Case {
    const char* level;
    const char* tag;
  };
  std::vector<std::string> levels = CatalogueLevels();
  for (const Case& c : {Case{"Level 19", "DRAG"}, Case{"Level 27", "SWIPE"}}) {
    SCOPED_TRACE(c.level);
    int index = static_cast<int>(std::find(levels.begin(), levels.end(), c.level) - levels.begin());
    fs::remove_all(data);
    Preset({{"CurrentLevel", index}, {"CurrentLevelDisplayKey", index}});
    auto r = Play(std::string(kPlayable) + "+0 dump tag.json\n+0 quit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    Json dump = Dump("tag.json");
    std::vector<std::string> captions;
    for (const Json& o : dump["objects"]) {
      std::string path = o["path"];
      if (path.rfind("Canvas/Tool/", 0) == 0 && o.contains("text")) captions.push_back(o["text"]);
    }
    // Comparing the whole list also demands that there is exactly one caption: a second one, or
    // none, fails as surely as a wrong word.
    EXPECT_EQ(captions, std::vector<std::string>{c.tag});
  }
}

// Presses the same key in two runs that differ by the --developer flag. The first must show no
// panel; the second must show it and jump through it.
TEST_F(GameFlow, ADevelopersPanelJumpsToAnyLevelAndANormalRunNeverShowsIt) {
  const std::string script = std::string(kPlayable) + "+0 key F1\n+0.6 dump panel.json\n";
  auto normal = Play(script + "+0 quit\n");
  ASSERT_EQ(normal.status, 0) << normal.err;
  EXPECT_EQ(Object(Dump("panel.json"), "CheatPopup(Clone)"), nullptr);

  // A fresh device again, so the jump starts from the first level. The second run overwrites
  // panel.json, which is why the first run's dump was checked before this.
  fs::remove_all(data);
  auto developer = Play(script + "+0 press Level 4\n+0.8 dump jumped.json\n+0 quit\n", "", {"--developer"});
  ASSERT_EQ(developer.status, 0) << developer.err;
  Json panel = Dump("panel.json");
  EXPECT_NE(Object(panel, "CheatPopup(Clone)"), nullptr);
  // The sixth button stands for index 5. `substr(5)` cuts off "Level" and keeps the space, so
  // "Level 23" would put " 23" after the colon.
  std::vector<std::string> levels = CatalogueLevels();
  // "Level N" is the place; the catalogue name ("Level 23") gives the number in the document.
  EXPECT_TRUE(HasText(panel, "Level 6<size=30>( level in doc:" + levels[5].substr(5) + ")"));
  // "Level 4" on the panel is the fourth place, index 3, whatever that entry is called. The jump
  // stores that index and the HUD shows the place, "LEVEL 4".
  Json jumped = Dump("jumped.json");
  EXPECT_EQ(jumped["level"], levels[3] + "(Clone)") << "the fourth entry";
  EXPECT_TRUE(HasText(jumped, "LEVEL 4"));
  EXPECT_EQ(Object(jumped, "CheatPopup(Clone)"), nullptr) << "closed by the jump";
  EXPECT_EQ(jumped["prefs"]["CurrentLevel"], 3);
}
