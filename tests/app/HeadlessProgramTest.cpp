// The program itself, run headless on the shipped game: its options, its script and its dump.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/render/PngFile.hpp"
#include "tests/app/ShippedGame.hpp"
#include "tests/support/Process.hpp"
#include "tests/support/TempDir.hpp"

namespace fs = std::filesystem;

namespace {

using shipped::kBinary;
using shipped::kConsent;
using shipped::kContent;
using shipped::kPlayable;

// Starts the built program as a child process and judges it from outside, by its exit status, its
// captured output and the files it leaves. Each test gets a fresh temporary folder: RunScript
// writes a script there and hands it to Run together with the shipped content and a data folder,
// and the test then reads the dumps or pictures back. File names in a script resolve to the
// script's own folder unless --dump-dir says otherwise. The tests expect status 0 for a run that
// ended normally, 2 for a bad command line or script, and 1 when the game or its window cannot
// start.
class HeadlessProgram : public ::testing::Test {
 protected:
  TempDir dir;
  // Must stay declared after dir, whose path it reads: members are initialised in the order of
  // their declaration.
  fs::path data = dir.path() / "data";

  // The stream is a temporary that closes at the end of its statement, so the whole text is on
  // disk before a program is started on it. A second call with the same name replaces the earlier
  // script.
  fs::path WriteScript(const std::string& text, const std::string& name = "run.script") {
    fs::path file = dir.path() / name;
    std::ofstream(file) << text;
    return file;
  }
  // Puts the info level first, so that tests can look for info lines, and the caller's arguments
  // after it. A test of the default log level has to build its own command line instead.
  ProcessResult Run(std::vector<std::string> args) {
    std::vector<std::string> argv{kBinary, "--log-level", "info"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProcess(argv);
  }
  // The script lies directly in the test's folder, which is why tests look for its dumps there.
  // The extra options follow the fixed ones.
  ProcessResult RunScript(const std::string& text, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--headless", "--content", kContent, "--data-dir", data.string(),
                                  "--script", WriteScript(text).string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return Run(args);
  }
  // A missing, empty or malformed file makes the parse throw, which fails the test at this point
  // rather than at a later check.
  nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
  }
};

}  // namespace

// The first dump and the press share one moment, so nothing but the order of the script's lines
// separates them.
TEST_F(HeadlessProgram, DumpsTheStateInScriptOrder) {
  auto r = RunScript(kPlayable + "+0 dump before.json\n+0 press Settings\n+0.6 dump after.json\n+0 quit\n");
  ASSERT_EQ(r.status, 0) << r.err;

  auto before = ReadJson(dir.path() / "before.json");
  for (const char* member : {"time", "realtime", "timeScale", "scene", "level", "prefs", "popups", "objects"})
    EXPECT_TRUE(before.contains(member)) << member;
  EXPECT_EQ(before["scene"], "Main");
  EXPECT_EQ(before["level"], "Level 1(Clone)");
  // The tolerance is a little over one step of 1/60 second, about 0.017, so the dump may fall a
  // step early or late.
  EXPECT_NEAR(before["realtime"].get<double>(), 10.2, 0.02);
  EXPECT_EQ(before["prefs"]["IsDoneTutorial"], 1);
  EXPECT_EQ(before["popups"], nlohmann::json::array({"MainPopup", "Tool"}))
      << "a press of the same moment comes after the dump";
  // The loop alone would pass if the label were absent from the dump, so the flag records that it
  // was met.
  bool sawLabel = false;
  for (auto& o : before["objects"])
    if (o["path"] == "Canvas/MainPopup/levelLabel") {
      sawLabel = true;
      EXPECT_EQ(o["text"], "LEVEL 1");
    }
  EXPECT_TRUE(sawLabel) << before["objects"].dump();

  auto after = ReadJson(dir.path() / "after.json");
  EXPECT_EQ(after["popups"].back(), "SettingPopup");
}

TEST_F(HeadlessProgram, SecondsEndTheRun) {
  // The script has no quit, so the time limit has to end the run. 1.5 lies between the two dumps:
  // the one at 1 second is written, the one at 5 is not.
  auto r = Run({"--headless", "--content", kContent, "--data-dir", data.string(), "--seconds", "1.5",
                "--script", WriteScript("at 1 dump one.json\nat 5 dump five.json\n").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(dir.path() / "one.json"));
  EXPECT_FALSE(fs::exists(dir.path() / "five.json"));
}

TEST_F(HeadlessProgram, ScriptErrorsExitWithStatusTwoNamingTheLine) {
  // The first line is valid and due at 0.1. A program that read its script as it went would write
  // a.json before it met the bad line at 1.
  auto bad = RunScript("at 0.1 dump a.json\nat 1 fly away\n");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("run.script:2: unknown command 'fly'"), std::string::npos) << bad.err;
  EXPECT_FALSE(fs::exists(dir.path() / "a.json")) << "a script is checked before it runs";

  // This line is well formed. Whether such a button is active can be known only when the press is
  // played, yet the status is the same as for a line that does not parse.
  auto missing = RunScript("at 0.5 press Nowhere\n");
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("run.script:1: no active button named 'Nowhere'"), std::string::npos)
      << missing.err;

  auto backwards = RunScript("at 2 dump a.json\nat 1 quit\n");
  EXPECT_EQ(backwards.status, 2);
  EXPECT_NE(backwards.err.find("run.script:2: 'at 1' goes back in time"), std::string::npos) << backwards.err;
}

TEST_F(HeadlessProgram, ARecordingThatCannotBeWrittenIsSaidOnceAndTheGamePlaysOn) {
  // The folders "no" and "such" are never made, so the recording file cannot be opened.
  auto r = RunScript("at 1 dump played.json\n+0 quit\n", {"--record", (dir.path() / "no" / "such" / "rec.script").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(dir.path() / "played.json"));
  size_t at = r.err.find("cannot write the recording");
  ASSERT_NE(at, std::string::npos) << r.err;
  // "[error] " is eight characters long, so the nearest tag before the message must start exactly
  // eight places ahead of it, with nothing in between.
  EXPECT_EQ(r.err.rfind("[error] ", at), at - 8) << "an error line";
  // Searching again from one character past the first match can find only a second copy of the
  // message.
  EXPECT_EQ(r.err.find("cannot write the recording", at + 1), std::string::npos) << "said once";
  EXPECT_NE(r.err.find("this run is not recorded"), std::string::npos);
}

TEST_F(HeadlessProgram, CommandLineErrorsExitWithStatusTwo) {
  // Each list holds one mistake. In the safe-area case with a size, 60 and 40 add up to 100, as
  // much as a whole side of the 100x100 screen.
  for (auto args : std::vector<std::vector<std::string>>{
           {"--bogus"},
           {"--headless", "--size", "12x"},
           {"--headless", "--seconds", "-1"},
           {"--headless", "--seconds", "1e308"},
           {"--headless", "--script", (dir.path() / "none.script").string()},
           {"--headless", "--safe-area", "10,20,30"},
           {"--headless", "--safe-area", "10,-2,0,0"},
           {"--headless", "--size", "100x100", "--safe-area", "60,40,0,0"},
           {"--headless", "--log-level", "loud"}}) {
    auto r = Run(args);
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_NE(r.err.find("riddlet: "), std::string::npos) << r.err;
    // 1e308 still fits a double, so it reads as a number and has to be refused for its size. The
    // message must name the option.
    if (args.back() == "1e308") {
      EXPECT_NE(r.err.find("--seconds needs"), std::string::npos) << r.err;
    }
  }
}

// A plain run shows warnings and errors only, a developer run its info lines too; --log-level says
// otherwise. The log file shows what standard error shows.
TEST_F(HeadlessProgram, TheLogLevelHidesTheLinesBelowIt) {
  // The flags of one run, and whether info and error lines are expected in what it writes.
  struct Case {
    std::vector<std::string> flags;
    bool info, error;
  };
  fs::path script = WriteScript("at 0.5 quit\n");
  // The third row gives both flags and expects no info lines, so an explicit level wins over
  // --developer. The error column is true throughout, because even the highest level used here
  // keeps errors.
  for (const Case& c : std::vector<Case>{{{}, false, true},
                                         {{"--developer"}, true, true},
                                         {{"--developer", "--log-level", "warning"}, false, true},
                                         {{"--log-level", "debug"}, true, true},
                                         {{"--log-level", "error"}, false, true}}) {
    std::string flags;
    for (const std::string& f : c.flags) flags += f + " ";
    SCOPED_TRACE(flags);
    fs::path log = dir.path() / "run.log";
    // The cases share one log file name, so text left by an earlier run could otherwise satisfy or
    // spoil this one's checks. Removing a file that is not there is no error.
    fs::remove(log);
    // Built without Run, whose own --log-level would hide the default under test. The recording
    // that cannot be written gives each run an error line to look for.
    std::vector<std::string> argv{kBinary, "--headless", "--content", kContent, "--data-dir", data.string(),
                                  "--script", script.string(), "--log", log.string(),
                                  "--record", (dir.path() / "no" / "such" / "rec.script").string()};
    argv.insert(argv.end(), c.flags.begin(), c.flags.end());
    auto r = RunProcess(argv);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const std::string& shown : {r.err, shipped::ReadText(log)}) {
      // Comparing with the flag checks both ways: the line must be there when expected and absent
      // when not.
      EXPECT_EQ(shown.find("[info] ") != std::string::npos, c.info) << shown;
      EXPECT_EQ(shown.find("[error] cannot write the recording") != std::string::npos, c.error) << shown;
    }
  }
}

// The options are taken from the usage text itself, so a new option listed there without an entry
// fails with no change to this test.
TEST_F(HeadlessProgram, HelpNamesEveryOptionWithItsMeaningAndDefaultAndTheScript) {
  auto r = Run({"--help"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Every option of the usage line has its own entry, saying what it does and its default.
  size_t usageEnd = r.out.find("\n\n");
  ASSERT_NE(usageEnd, std::string::npos) << r.out;
  std::string usage = r.out.substr(0, usageEnd);
  int options = 0;
  for (size_t at = usage.find("[--"); at != std::string::npos; at = usage.find("[--", at + 1)) {
    // Skips the bracket and stops at a space or the closing bracket: "[--size WxH]" gives
    // "--size", and "[--headless]" gives "--headless".
    std::string option = usage.substr(at + 1, usage.find_first_of(" ]", at + 1) - at - 1);
    SCOPED_TRACE(option);
    ++options;
    // The trailing space keeps "--log" from matching the entry of "--log-level", and starting at
    // usageEnd keeps the usage text out of the search.
    size_t entry = r.out.find("\n  " + option + " ", usageEnd);
    ASSERT_NE(entry, std::string::npos) << r.out;
    // An entry runs to the next line that starts an option, or to the end of the help for the last
    // one.
    size_t next = r.out.find("\n  --", entry + 1);
    std::string text = r.out.substr(entry, next == std::string::npos ? std::string::npos : next - entry);
    if (option != "--help") {
      EXPECT_NE(text.find('['), std::string::npos) << "no default: " << text;
    }
  }
  // Without a minimum, a change in the form of the usage line could leave the loop with nothing to
  // check, and the test would still pass.
  EXPECT_GE(options, 12);
  for (const char* command : {"wtap", "press NAME", "key NAME", "back", "focus on|off", "net on|off", "ad watch",
                              "screenshot FILE", "dump FILE", "quit"})
    EXPECT_NE(r.out.find(command), std::string::npos) << command;
}

TEST_F(HeadlessProgram, AContentFolderThatDoesNotExistIsNamed) {
  fs::path missing = dir.path() / "no such pack";
  // The folder was asked for by name, so the message has to quote that path rather than say in
  // general that no pack was found.
  auto r = Run({"--headless", "--content", missing.string(), "--data-dir", data.string()});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("'" + missing.string() + "'"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("no content pack found"), std::string::npos) << r.err;
}

TEST_F(HeadlessProgram, TheReadmeExampleWritesItsDumpToTheDataFolder) {
  fs::path script = fs::path(RIDDLET_SOURCE_DIR) / "tools" / "first-level.script";
  // Without --dump-dir the dump would land beside the script, inside the source tree. Level 2 in
  // the dump shows that the script got past the first level.
  auto r = Run({"--headless", "--content", kContent, "--data-dir", data.string(), "--dump-dir", data.string(),
                "--script", script.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  auto dump = ReadJson(data / "first-level-dump.json");
  EXPECT_EQ(dump["level"], "Level 2(Clone)");
}

TEST_F(HeadlessProgram, ABrokenSceneIsReportedAndTheRunGoesOn) {
  fs::path content = dir.path() / "content";
  fs::create_directories(content / "Scenes");
  // This is valid JSON with a component type the game does not know. Unlike a scene that does not
  // parse, it costs an error line but not the run, and the object "a" is still made.
  std::ofstream(content / "Scenes" / "Main.json") << R"({"name": "Main", "objects": [ {"name": "a", "components": [ {"type": "Nope"} ]} ]})";
  auto r = Run({"--headless", "--content", content.string(), "--data-dir", data.string(), "--seconds", "0.5",
                "--script", WriteScript("at 0.2 dump s.json\n").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("Scenes/Main.json: /objects/0/components/0"), std::string::npos) << r.err;
  auto dump = ReadJson(dir.path() / "s.json");
  EXPECT_EQ(dump["objects"][0]["path"], "a");
}

TEST_F(HeadlessProgram, AContentPackWithoutTheFirstSceneCannotStart) {
  fs::path content = dir.path() / "content";
  // The pack's folder exists, so the command line is in order and the status is 1, not the 2 of a
  // content folder that is missing.
  fs::create_directories(content / "Scenes");
  auto r = Run({"--headless", "--content", content.string(), "--data-dir", data.string(), "--seconds", "0.5"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("riddlet: cannot start: the content pack '" + content.string() + "' has no Scenes/Main.json"),
            std::string::npos)
      << r.err;
}

// The shipped pack with one file cut short or emptied: the game cannot start, and its one line
// says which file and why.
TEST_F(HeadlessProgram, AGameSceneOrCatalogueThatDoesNotLoadCannotStart) {
  const std::string main = shipped::ReadText(fs::path(kContent) / "Scenes" / "Main.json");
  struct Case {
    std::string file, text, line;
  };
  // The first expected text stops before the line number, which depends on the length of the
  // shipped scene.
  const std::vector<Case> cases{
      {"Scenes/Main.json", main.substr(0, main.size() / 2),
       "riddlet: cannot start: Scenes/Main.json: not valid JSON: parse error at line "},
      {"LevelTable.json", R"({ "levelPrefabs": [] })",
       "riddlet: cannot start: there are no levels to play: LevelTable.json: /levelPrefabs: expected at least one "
       "template name\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    fs::path content = dir.path() / "content";
    // Both cases use the same folder. Copying onto existing files would throw, and the first
    // case's broken scene must not reach the second.
    fs::remove_all(content);
    fs::copy(kContent, content, fs::copy_options::recursive);
    std::ofstream(content / c.file) << c.text;
    // The limit makes sure that a pack accepted by mistake still ends its run, with a status that
    // fails the check.
    auto r = Run({"--headless", "--content", content.string(), "--data-dir", data.string(), "--seconds", "20"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("[error]"), std::string::npos) << "the reason is said once: " << r.err;
  }
}

TEST_F(HeadlessProgram, WithoutADisplayTheWindowSaysSoAndHowToRunHeadless) {
  // Both are cleared because a window could open through either X11 or Wayland. A child process
  // inherits the environment by default.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  auto r = Run({"--content", kContent, "--data-dir", data.string(), "--seconds", "1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("riddlet: no display to open a window on"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

TEST_F(HeadlessProgram, ScreenshotsShowTheLoadingScreen) {
  // The test never makes the shots folder, so the program has to create it for the picture.
  auto r = RunScript(std::string(kConsent) + "at 2 screenshot shots/frame.png\n+0 quit\n", {"--size", "540x960"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto png = PngFile::Load(dir.path() / "shots" / "frame.png");
  ASSERT_TRUE(png.texture) << png.error;
  EXPECT_EQ(png.texture->width(), 540);
  // The loading screen's backdrop, #263645, in a corner where nothing else is drawn.
  EXPECT_EQ(png.texture->GetPixel(8, 950), (Color32{0x26, 0x36, 0x45, 255}));
}

TEST_F(HeadlessProgram, TheWindowShowsTheGameUnderAVirtualDisplay) {
  if (!fs::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  fs::path script = WriteScript("at 2 screenshot window.png\n+0.1 quit\n", "window.script");
  // The whole command is wrapped to run under the virtual display and leaves out --headless. The
  // info level is needed for the loading line checked below.
  auto r = RunProcess(UnderVirtualDisplay(
      {kBinary, "--log-level", "info", "--content", kContent, "--data-dir", data.string(), "--script", script.string()}));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("=== Step AOA ==="), std::string::npos) << "the loading screen is running";
  auto png = PngFile::Load(dir.path() / "window.png");
  ASSERT_TRUE(png.texture) << png.error;
  // Only the shape is checked, since no --size is given and the test does not fix the window's
  // dimensions.
  EXPECT_LT(png.texture->width(), png.texture->height()) << "a portrait window";
}
