/*
 * Records a run to a script file, replays that file in a second engine and requires both runs to
 * look the same in every frame. The first run mixes scripted commands with input queued between
 * frames, as a window would bring it. An Observer writes one line of visible state at the end of
 * each frame, and comparing those lines also checks the timing.
 */
#include "platform/script/ScriptRecorder.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/script/ScriptPlayer.hpp"
#include "platform/services/PlatformServices.hpp"
#include "tests/support/TempDir.hpp"

namespace {

// What the game could tell apart, frame by frame.
class Observer {
 public:
  explicit Observer(Engine& engine) : engine_(engine) {
    // The callback holds `this`, so the destructor must unsubscribe, and the engine has to outlive
    // the observer.
    token_ = engine_.frameEnded.Subscribe([this] { Note(); });
  }
  ~Observer() { engine_.frameEnded.Unsubscribe(token_); }
  std::vector<std::string> frames;

 private:
  void Note() {
    const InputState& in = engine_.input();
    std::ostringstream line;
    line << engine_.time().frameCount() << ": down " << in.pointerDown() << " up " << in.pointerUp() << " held "
         << in.pointerHeld() << " at " << in.pointerPosition().x << "," << in.pointerPosition().y << " esc "
         << in.keyDown(KeyCode::Escape) << " focus " << engine_.application().focused() << " net "
         << engine_.reachability().Reachable();
    frames.push_back(line.str());
  }
  Engine& engine_;
  EventToken token_;
};

// Dumps write no file here: each is noted as frame number and file name, so a dump replayed one
// frame late shows up as a difference. Both arguments are kept by reference and must outlive the
// returned services.
ScriptPlayer::Services Services(Engine& engine, std::vector<std::string>& dumps) {
  ScriptPlayer::Services services;
  services.network = [&engine](bool on) { engine.reachability().SetReachable(on); };
  services.dump = [&engine, &dumps](const std::filesystem::path& file) {
    dumps.push_back(std::to_string(engine.time().frameCount()) + " " + file.filename().string());
    return true;
  };
  return services;
}

// Runs frames until the engine quits or `frames` have run.
void RunFrames(Engine& engine, int frames) {
  for (int i = 0; i < frames && !engine.quitRequested(); ++i) engine.Step();
}

}  // namespace

TEST(ScriptRecorder, ARecordedRunReplaysFrameForFrame) {
  TempDir dir;
  const std::filesystem::path file = dir.path() / "rec.script";
  std::vector<std::string> recordedDumps, replayedDumps;
  std::vector<std::string> recordedFrames;
  long recordedLength = 0;
  {
    PlatformEngine engine;
    std::string error;
    auto recorder = ScriptRecorder::Open(engine, file, {"size 100x200"}, error);
    ASSERT_TRUE(recorder) << error;
    Observer observer(engine);
    // The last commands come at 0.1 + 0.2 + 0.1 + 0.05 + 0.1 = 0.55 s, well within the 60 frames
    // run below. The key press falls inside the drag, which lasts from 0.3 to 0.55 s.
    auto script = ParseScript("at 0.1 tap 10 20\n+0.2 drag 5 5 50 80 0.25\n+0.1 key Escape\n+0 net off\n"
                              "+0.05 dump a.json\n+0 focus off\n+0.1 focus on\n+0 net on\n",
                              "s", dir.path());
    ASSERT_TRUE(script.script) << script.error;
    auto services = Services(engine, recordedDumps);
    // Lines played from the script are passed on to the recorder, so that it learns of them as
    // well as of the raw input.
    services.played = [&](const ScriptLine& line) { recorder->Played(line); };
    ScriptPlayer player(engine, std::move(*script.script), services);
    RunFrames(engine, 60);
    // What a window brings between frames: a press, moves and a release, a lost focus.
    engine.input().QueuePointerDown({30, 40});
    // Two moves before the same frame, and later a move, a release and a lost focus together, test
    // that events sharing a frame are replayed in that frame.
    engine.input().QueuePointerMove({31, 41});
    engine.input().QueuePointerMove({35, 45});
    RunFrames(engine, 2);
    engine.input().QueuePointerMove({36, 46});
    engine.input().QueuePointerUp();
    engine.application().SetFocus(false);
    RunFrames(engine, 3);
    engine.application().SetFocus(true);
    engine.input().QueueKey(KeyCode::Escape, true);
    RunFrames(engine, 1);
    engine.input().QueueKey(KeyCode::Escape, false);
    RunFrames(engine, 4);
    recordedFrames = observer.frames;
    recordedLength = engine.time().frameCount();
  }

  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  // Searching backwards from position 0 can only match at the start, so this tests that the header
  // is the first line, written as a comment.
  EXPECT_EQ(text.str().rfind("# size 100x200\n", 0), 0u) << text.str();
  auto recording = ParseScript(text.str(), "rec.script", dir.path());
  ASSERT_TRUE(recording.script) << recording.error << "\n" << text.str();

  PlatformEngine engine;
  Observer observer(engine);
  ScriptPlayer player(engine, std::move(*recording.script), Services(engine, replayedDumps));
  // The recorded run took 60 + 2 + 3 + 1 + 4 = 70 steps. The limit of 1000 only keeps a recording
  // without a quit from running on.
  RunFrames(engine, 1000);
  EXPECT_TRUE(engine.quitRequested()) << "the recording ends with a quit";
  EXPECT_EQ(engine.time().frameCount(), recordedLength) << "on the last frame that ran";
  EXPECT_EQ(observer.frames, recordedFrames) << text.str();
  EXPECT_EQ(replayedDumps, recordedDumps);
}

TEST(ScriptRecorder, AFileThatCannotBeWrittenIsRefusedWithTheReason) {
  PlatformEngine engine;
  std::string error;
  EXPECT_FALSE(ScriptRecorder::Open(engine, "/nonexistent-folder/rec.script", {}, error));
  EXPECT_NE(error.find("/nonexistent-folder/rec.script"), std::string::npos) << error;
}
