// The host on a backend of the test's own: what every backend gets from it (the content check,
// the script's results, the recording, the frames to present, the end) without a window or a page.

#include "app/Host.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/engine/Engine.hpp"
#include "tests/app/ShippedGame.hpp"
#include "tests/support/TempDir.hpp"

namespace fs = std::filesystem;

namespace {

// A screen of 108 x 192 that catches up two game steps a turn, as a slow window does.
class Recording : public HostBackend {
 public:
  // Each test picks the pack here, and ContentPack hands it back whatever the options say. That
  // lets one backend type serve both good and broken packs.
  explicit Recording(fs::path content) : content_(std::move(content)) {}

  std::optional<fs::path> ContentPack(const Options&, std::string&) override { return content_; }
  fs::path DataFolder(const Options& o) override { return o.dataDir; }
  bool Open(std::string&) override { return true; }
  bool EndsByItself() const override { return false; }
  // Takes the size from the same two methods the host can ask, so that the engine's screen and the
  // backend's cannot disagree.
  void Configure(EngineSettings& settings, const Options&) override {
    settings.screenWidth = width();
    settings.screenHeight = height();
  }
  void Attach(Engine&, const Options&) override {}
  // Counts the turns, to be compared later with the number of frames presented.
  void PumpEvents(Engine&) override { ++turns; }
  int DueSteps() override { return 2; }
  bool HasScreen() const override { return true; }
  int width() const override { return 108; }
  int height() const override { return 192; }
  // Adds 1 for a frame of the full size and 0 for any other, so a wrongly sized frame leaves the
  // count behind the turns and fails the test.
  void Present(const FrameBuffer& frame) override { presented += frame.width() == 108 && frame.height() == 192; }
  void Pace(Engine&, int) override {}
  // Keeps only the file's name and writes nothing. True tells the host that the dump succeeded, so
  // the script goes on.
  bool Dump(Engine&, const fs::path& file) override {
    dumps.push_back(file.filename().string());
    return true;
  }
  bool Screenshot(Engine&, const fs::path&) override { return false; }
  // Copies the file's text into memory, so the checks can search it after the run.
  void Recorded(const fs::path& file) override {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    recording = text.str();
  }
  // Keeps every report rather than the last, so that an end reported twice shows up as two
  // entries.
  int Report(RunEnd end, const std::string& message) override {
    reports.push_back({end, message});
    return ExitStatus(end);
  }

  int turns = 0, presented = 0;
  std::vector<std::string> dumps;
  std::string recording;
  std::vector<std::pair<RunEnd, std::string>> reports;

 private:
  fs::path content_;
};

class HostTest : public ::testing::Test {
 protected:
  TempDir dir;

  // Writes the script to the same path on every call, replacing the one before. Cases within one
  // test therefore share the data folder and the recording's path too.
  Options OptionsFor(const std::string& script) {
    Options o;
    o.dataDir = dir.path() / "data";
    o.script = dir.path() / "run.script";
    std::ofstream(o.script) << script;
    o.record = dir.path() / "recorded.script";
    return o;
  }
};

TEST_F(HostTest, ARunGivesItsResultsRecordingAndEndToTheBackend) {
  Recording backend{shipped::kContent};
  Options o = OptionsFor("at 0.5 tap 50 90\n+0.1 dump d.json\n+0.1 quit\n");
  int status = -1;
  std::unique_ptr<Host> host = Host::Start(o, backend, status);
  ASSERT_TRUE(host);
  // The condition does all the work: each call plays one turn, and false means that the run is
  // over and Finish may be called.
  while (host->Turn()) {
  }
  EXPECT_EQ(host->Finish(), 0);
  ASSERT_EQ(backend.reports.size(), 1u);
  EXPECT_EQ(backend.reports[0].first, RunEnd::Ran);
  EXPECT_EQ(backend.dumps, std::vector<std::string>{"d.json"});
  EXPECT_EQ(backend.presented, backend.turns) << "every turn that stepped is presented once";
  // The script quits at 0.5 + 0.1 + 0.1 = 0.7 seconds, which is 42 steps of 1/60 second or 21
  // turns of two. The limit leaves one turn to spare.
  EXPECT_LE(backend.turns, 22) << "two steps a turn";
  // A tap is recorded as the pointer events it causes, starting with "down". The search leaves out
  // the time written ahead of it.
  EXPECT_NE(backend.recording.find(" down 50 90\n"), std::string::npos) << backend.recording;
  EXPECT_NE(backend.recording.find(" dump d.json\n"), std::string::npos) << backend.recording;
}

TEST_F(HostTest, WhatStopsARunIsReportedOnceWithItsStatus) {
  fs::path broken = dir.path() / "content";
  fs::create_directories(broken / "Scenes");
  std::ofstream(broken / "Scenes" / "Main.json") << "{ \"objects\": [";
  struct Case {
    const char* what;
    fs::path content;
    std::string script;
    RunEnd end;
    std::string message;
  };
  // The second case uses the test's own folder, which holds a "content" folder but no Scenes of
  // its own.
  const std::vector<Case> cases{
      {"a game scene that does not parse", broken, "", RunEnd::GameFailed, "cannot start: Scenes/Main.json: not valid JSON"},
      {"a pack without a game scene", dir.path(), "", RunEnd::GameFailed, "has no Scenes/Main.json"},
      {"a script that does not parse", shipped::kContent, "at 1 hop\n", RunEnd::BadCommandLine, "run.script"},
      {"a script line that fails", shipped::kContent, "at 0.2 press NoSuchButton\n", RunEnd::ScriptFailed,
       "NoSuchButton"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Recording backend{c.content};
    // Starts at a value that no case expects, so a failed start that leaves the status unset is
    // caught.
    int status = -1;
    std::unique_ptr<Host> host = Host::Start(OptionsFor(c.script), backend, status);
    // A run can stop before there is a host, with the status set by Start, or while it plays, with
    // the status given by Finish. Both ways must lead to a single report.
    if (host) {
      while (host->Turn()) {
      }
      status = host->Finish();
    }
    EXPECT_EQ(status, ExitStatus(c.end));
    ASSERT_EQ(backend.reports.size(), 1u);
    EXPECT_EQ(backend.reports[0].first, c.end);
    EXPECT_NE(backend.reports[0].second.find(c.message), std::string::npos) << backend.reports[0].second;
  }
}

TEST_F(HostTest, AStartInStepsGoesOnToTheGameOrStopsForGood) {
  fs::path broken = dir.path() / "content";
  fs::create_directories(broken / "Scenes");
  std::ofstream(broken / "Scenes" / "Main.json") << "{ \"objects\": [";
  for (const auto& [content, ends] : {std::pair<fs::path, Host::StartState>{shipped::kContent, Host::StartState::Started},
                                      {broken, Host::StartState::Failed}}) {
    SCOPED_TRACE(content);
    Recording backend{content};
    std::unique_ptr<Host> host = Host::Create(OptionsFor("+0.1 quit\n"), backend);
    // The count starts at 1 for the call that ends the loop, which does not add to it. More than 2
    // therefore means that at least two calls answered More.
    int status = -1, steps = 1;
    Host::StartState state;
    while ((state = host->StartStep(status)) == Host::StartState::More) ++steps;
    EXPECT_EQ(state, ends);
    EXPECT_GT(steps, 2) << "the start is spread over turns";
    if (ends == Host::StartState::Started) {
      EXPECT_EQ(status, 0);
      while (host->Turn()) {
      }
      EXPECT_EQ(host->Finish(), 0);
    } else {
      EXPECT_EQ(status, ExitStatus(RunEnd::GameFailed));
      EXPECT_EQ(host->StartStep(status), Host::StartState::Failed) << "a failed start stays failed";
    }
    // In the failed case StartStep has been called once more after the failure, so this also shows
    // that the repeat adds no second report.
    EXPECT_EQ(backend.reports.size(), 1u);
  }
}

}  // namespace
