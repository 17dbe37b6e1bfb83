/*
 * Carries one run from its options to an exit status. Start-up is a table of steps that StartStep
 * walks one call at a time, with Pending holding what an early step finds for a later one; Start
 * simply loops over it. After that Turn is called until it returns false, and Finish closes things
 * in order and has the backend report the end. The backend supplies the events, the number of
 * steps due and the screen, while the host decides when the run is over: a script error, a quit
 * request or the time limit.
 */
#include "app/Host.hpp"

#include <iterator>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/WorldRenderer.hpp"
#include "platform/script/ScriptPlayer.hpp"
#include "platform/script/ScriptRecorder.hpp"
#include "platform/sdk/AdvertScreen.hpp"
#include "platform/sdk/Simulation.hpp"
#include "platform/services/PlatformServices.hpp"

namespace {

// The loader scene loads the game scene by itself; a content pack without one starts in the game.
// Without --seconds a run that ends by itself ends this long after its script's last line, or
// after the whole span when there is no script.
constexpr double kTailAfterScript = 1.0;
constexpr double kSpanWithoutScript = 10.0;

// What a replay needs to know besides the lines: the size, the seed and the simulation file.
std::vector<std::string> RecordingHeader(const Options& o, Engine& engine, const SafeInsets& insets) {
  ApplicationState& app = engine.application();
  std::string size = std::to_string(app.screenWidth) + "x" + std::to_string(app.screenHeight);
  std::string replay = "riddlet --headless --size " + size + " --seed " + std::to_string(o.seed);
  if (insets != SafeInsets{})
    replay += " --safe-area " + std::to_string(insets.top) + "," + std::to_string(insets.bottom) + "," +
              std::to_string(insets.left) + "," + std::to_string(insets.right);
  // Made absolute so that the replay line still finds the file when it is run from another folder.
  if (!o.sim.empty()) replay += " --sim " + std::filesystem::absolute(o.sim).string();
  return {"Riddlet recording: size " + size + ", seed " + std::to_string(o.seed) + ", simulation file " +
              (o.sim.empty() ? std::string("none") : std::filesystem::absolute(o.sim).string()),
          "Replay it with: " + replay + " --script THIS-FILE (and a copy of the data folder as it was at the start)"};
}

}  // namespace

int ExitStatus(RunEnd end) {
  switch (end) {
    case RunEnd::Ran: return 0;
    case RunEnd::BadCommandLine:
    case RunEnd::ScriptFailed: return 2;
    case RunEnd::GameFailed: return 1;
  }
  return 1;
}

// What one step of the start hands on to the next.
struct Host::Pending {
  std::filesystem::path content;
  std::optional<Script> script;
  Simulation sim;
  std::filesystem::path dataDir;
  SafeInsets safeInsets;
};

std::unique_ptr<Host> Host::Start(const Options& o, HostBackend& backend, int& status) {
  std::unique_ptr<Host> host = Create(o, backend);
  for (;;) {
    switch (host->StartStep(status)) {
      case StartState::More: continue;
      case StartState::Started: return host;
      case StartState::Failed: return nullptr;
    }
  }
}

std::unique_ptr<Host> Host::Create(const Options& o, HostBackend& backend) {
  return std::unique_ptr<Host>(new Host(o, backend));
}

Host::Host(const Options& o, HostBackend& backend)
    : options_(o), backend_(backend), pending_(std::make_unique<Pending>()) {}
// Defined here because the header only forward-declares the types behind the unique_ptr members,
// and deleting them needs the full types.
Host::~Host() = default;

// step_ counts the steps already begun. With five steps, a start that goes well gives More four
// times and then Started. A step that returns a value ends the start: later calls run nothing and
// give Failed with that same status.
Host::StartState Host::StartStep(int& status) {
  // Each a turn of the page: reading and parsing the game scene alone is a long one.
  static constexpr std::optional<int> (Host::*kSteps[])() = {
      &Host::CheckInputs, &Host::MakeEngine, &Host::AttachBackend, &Host::ReadGameScene, &Host::OpenFirstScene};
  if (!failed_ && step_ < std::size(kSteps)) {
    failed_ = (this->*kSteps[step_++])();
    // The last step and a failed one both drop what was handed on, so nothing after the start may
    // use pending_.
    if (failed_ || step_ == std::size(kSteps)) pending_.reset();
  }
  status = failed_.value_or(0);
  return failed_ ? StartState::Failed : step_ < std::size(kSteps) ? StartState::More : StartState::Started;
}

// The log comes first, so that messages from the later checks reach its file. The screen opens
// last, after the content, the script and the data folder have passed, but still before
// MakeEngine, because a windowed backend reads its size from the open window in Configure.
std::optional<int> Host::CheckInputs() {
  const Options& o = options_;
  Log::SetLevel(o.shownLogLevel());
  if (!o.log.empty() && !Log::SetFile(o.log))
    return backend_.Report(RunEnd::BadCommandLine, "cannot write the log file '" + o.log.string() + "'");
  std::string error;
  std::optional<std::filesystem::path> content = backend_.ContentPack(o, error);
  if (!content) return backend_.Report(RunEnd::BadCommandLine, error);
  pending_->content = *content;

  // Without the game scene (the loader scene only leads to it) the game would open a black screen
  // and end as if it had run.
  const std::filesystem::path gameScene = std::filesystem::path("Scenes") / "Main.json";
  if (!std::filesystem::is_regular_file(*content / gameScene))
    return backend_.Report(RunEnd::GameFailed,
                           "cannot start: the content pack '" + content->string() + "' has no " + gameScene.string());

  if (!o.script.empty()) {
    ScriptParse loaded = LoadScript(o.script);
    if (!loaded.script) return backend_.Report(RunEnd::BadCommandLine, loaded.error);
    pending_->script = std::move(loaded.script);
  }
  if (!o.sim.empty()) pending_->sim = LoadSimulation(o.sim);

  pending_->dataDir = backend_.DataFolder(o);
  std::error_code ec;
  std::filesystem::create_directories(pending_->dataDir, ec);
  if (ec)
    return backend_.Report(RunEnd::GameFailed,
                           "cannot use the data folder '" + pending_->dataDir.string() + "': " + ec.message());
  if (!backend_.Open(error)) return backend_.Report(RunEnd::GameFailed, error);
  return std::nullopt;
}

std::optional<int> Host::MakeEngine() {
  const Options& o = options_;
  EngineSettings settings;
  // The backend fills in its part first; the data folder, content root and seed set below then
  // hold whatever it wrote there. The safe area is kept because the recording's header needs it
  // two steps later.
  backend_.Configure(settings, o);
  settings.dataDir = pending_->dataDir;
  settings.contentRoot = pending_->content;
  settings.seed = o.seed;
  pending_->safeInsets = settings.safeInsets;
  engine_ = std::make_unique<Engine>(settings);
  Engine& engine = *engine_;
  engine.reachability().SetReachable(pending_->sim.network.reachable);
  ComposePlatformServices(engine, pending_->sim);
  engine.application().developer = o.developer;
  return std::nullopt;
}

std::optional<int> Host::AttachBackend() {
  backend_.Attach(*engine_, options_);
  Log::Info("Riddlet " + engine_->application().version + ", data in " + pending_->dataDir.string());
  return std::nullopt;
}

std::optional<int> Host::ReadGameScene() {
  // Checked now, not when the loader scene asks for it: a game scene that does not parse would
  // leave the player on the loading screen for good. The loader reads the rest across frames.
  if (std::string bad = engine_->content().TryBeginScene("Main"); !bad.empty())
    return backend_.Report(RunEnd::GameFailed, "cannot start: " + bad);
  return std::nullopt;
}

std::optional<int> Host::OpenFirstScene() {
  const Options& o = options_;
  Engine& engine = *engine_;
  // Made before the script player, so that it sees every line the player plays.
  if (!o.record.empty()) {
    std::string error;
    recorder_ = ScriptRecorder::Open(engine, o.record, RecordingHeader(o, engine, pending_->safeInsets), error);
    // A recording that cannot be opened does not stop the run: recorder_ stays null and the places
    // that use it check for that.
    if (!recorder_) Log::Error(error + "; this run is not recorded");
  }
  if (pending_->script) {
    // The callbacks hold this host's address. That works because the host cannot be copied, and
    // player_ is declared after engine_ and recorder_, so it is destroyed before them.
    ScriptPlayer::Services services;
    services.dump = [this](const std::filesystem::path& file) { return backend_.Dump(*engine_, file); };
    services.network = [this](bool on) { engine_->reachability().SetReachable(on); };
    services.screenshot = [this](const std::filesystem::path& file) { return backend_.Screenshot(*engine_, file); };
    services.advert = [this](const std::string& action) { return engine_->services().Get<AdvertScreen>().Act(action); };
    services.screenshotFolder = o.screenshotDir;
    services.dumpFolder = o.dumpDir;
    if (recorder_) services.played = [this](const ScriptLine& line) { recorder_->Played(line); };
    player_ = std::make_unique<ScriptPlayer>(engine, std::move(*pending_->script), std::move(services));
  }

  // An explicit --seconds wins over the rest. Otherwise a window has no limit, a script whose end
  // time is 12.5 stops at 13.5, and a headless run without a script stops at 10.
  limit_ = o.seconds               ? *o.seconds
           : !backend_.EndsByItself() ? std::numeric_limits<double>::infinity()
           : player_                  ? player_->EndTime() + kTailAfterScript
                                      : kSpanWithoutScript;
  // Loaded last, once the recorder and the player exist, so neither joins after the first scene
  // has been asked for.
  engine.LoadFirstScene(FirstScene(pending_->content));
  return std::nullopt;
}

bool Host::Running() const {
  // The small margin lets a clock that rounding left a hair short of the limit count as having
  // reached it, rather than running one more step.
  return !scriptError_ && !engine_->quitRequested() && engine_->time().realtimeSinceStartup() < limit_ - 1e-9;
}

bool Host::Turn() {
  if (!Running()) return false;
  backend_.PumpEvents(*engine_);
  int due = backend_.DueSteps();
  // Running is asked again before each step: if the second of four due steps makes the game quit,
  // the other two are not run. A script error leaves at once, without AfterStep, drawing or Pace.
  for (int i = 0; i < due && Running(); ++i) {
    engine_->Step();
    if (player_ && player_->error()) {
      scriptError_ = *player_->error();
      return false;
    }
    backend_.AfterStep();
  }
  // However many steps ran, one picture is drawn, and none when no step was due. Pace is called
  // either way, so that an idle turn can still wait.
  if (due > 0 && backend_.HasScreen()) Present();
  backend_.Pace(*engine_, due);
  return Running();
}

void Host::Present() {
  // The buffer is kept from turn to turn and made again when the backend's size differs, for
  // instance after a resize.
  if (!frame_ || frame_->width() != backend_.width() || frame_->height() != backend_.height())
    frame_ = std::make_unique<FrameBuffer>(backend_.width(), backend_.height());
  engine_->services().Get<WorldRenderer>().Draw(*frame_);
  backend_.Present(*frame_);
}

// The order matters. The player goes first because its played callback uses the recorder; the
// recorder goes next, so the recording is closed before the backend is told of it. Whether there
// was one must be noted before the reset. A script error is reported ahead of the game's own quit
// error, since just one end can be reported.
int Host::Finish() {
  player_.reset();
  bool recorded = recorder_ != nullptr;
  recorder_.reset();
  engine_->Shutdown();
  if (recorded) backend_.Recorded(options_.record);
  if (scriptError_) return backend_.Report(RunEnd::ScriptFailed, *scriptError_);
  if (const std::string& error = engine_->application().quitError(); !error.empty())
    return backend_.Report(RunEnd::GameFailed, error);
  return backend_.Report(RunEnd::Ran, "");
}

int RunToEnd(const Options& o, HostBackend& backend) {
  int status = 0;
  std::unique_ptr<Host> host = Host::Start(o, backend, status);
  // The backend has already reported why the start failed, so Finish must not report a second end.
  if (!host) return status;
  while (host->Turn()) {
  }
  return host->Finish();
}
