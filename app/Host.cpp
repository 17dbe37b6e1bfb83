#include "app/Host.hpp"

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

std::unique_ptr<Host> Host::Start(const Options& o, HostBackend& backend, int& status) {
  std::unique_ptr<Host> host(new Host(o, backend));
  if (std::optional<int> failed = host->Begin()) {
    status = *failed;
    return nullptr;
  }
  status = 0;
  return host;
}

Host::Host(const Options& o, HostBackend& backend) : options_(o), backend_(backend) {}
Host::~Host() = default;

std::optional<int> Host::Begin() {
  const Options& o = options_;
  Log::SetLevel(o.shownLogLevel());
  if (!o.log.empty() && !Log::SetFile(o.log))
    return backend_.Report(RunEnd::BadCommandLine, "cannot write the log file '" + o.log.string() + "'");
  std::string error;
  std::optional<std::filesystem::path> content = backend_.ContentPack(o, error);
  if (!content) return backend_.Report(RunEnd::BadCommandLine, error);

  // Without the game scene (the loader scene only leads to it) the game would open a black screen
  // and end as if it had run.
  const std::filesystem::path gameScene = std::filesystem::path("Scenes") / "Main.json";
  if (!std::filesystem::is_regular_file(*content / gameScene))
    return backend_.Report(RunEnd::GameFailed,
                           "cannot start: the content pack '" + content->string() + "' has no " + gameScene.string());

  std::optional<Script> script;
  if (!o.script.empty()) {
    ScriptParse loaded = LoadScript(o.script);
    if (!loaded.script) return backend_.Report(RunEnd::BadCommandLine, loaded.error);
    script = std::move(loaded.script);
  }
  Simulation sim = o.sim.empty() ? Simulation{} : LoadSimulation(o.sim);

  std::filesystem::path dataDir = backend_.DataFolder(o);
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) return backend_.Report(RunEnd::GameFailed, "cannot use the data folder '" + dataDir.string() + "': " + ec.message());
  if (!backend_.Open(error)) return backend_.Report(RunEnd::GameFailed, error);

  EngineSettings settings;
  backend_.Configure(settings, o);
  settings.dataDir = dataDir;
  settings.contentRoot = *content;
  settings.seed = o.seed;
  engine_ = std::make_unique<Engine>(settings);
  Engine& engine = *engine_;
  engine.reachability().SetReachable(sim.network.reachable);
  ComposePlatformServices(engine, sim);
  engine.application().developer = o.developer;
  backend_.Attach(engine, o);
  Log::Info("Riddlet " + engine.application().version + ", data in " + dataDir.string());
  // Checked now, not when the loader scene asks for it: a game scene that does not parse would
  // leave the player on the loading screen for good. The loader reads the rest across frames.
  if (std::string bad = engine.content().TryBeginScene("Main"); !bad.empty())
    return backend_.Report(RunEnd::GameFailed, "cannot start: " + bad);

  // Made before the script player, so that it sees every line the player plays.
  if (!o.record.empty()) {
    recorder_ = ScriptRecorder::Open(engine, o.record, RecordingHeader(o, engine, settings.safeInsets), error);
    if (!recorder_) Log::Error(error + "; this run is not recorded");
  }
  if (script) {
    ScriptPlayer::Services services;
    services.dump = [this](const std::filesystem::path& file) { return backend_.Dump(*engine_, file); };
    services.network = [this](bool on) { engine_->reachability().SetReachable(on); };
    services.screenshot = [this](const std::filesystem::path& file) { return backend_.Screenshot(*engine_, file); };
    services.advert = [this](const std::string& action) { return engine_->services().Get<AdvertScreen>().Act(action); };
    services.screenshotFolder = o.screenshotDir;
    services.dumpFolder = o.dumpDir;
    if (recorder_) services.played = [this](const ScriptLine& line) { recorder_->Played(line); };
    player_ = std::make_unique<ScriptPlayer>(engine, std::move(*script), std::move(services));
  }

  limit_ = o.seconds               ? *o.seconds
           : !backend_.EndsByItself() ? std::numeric_limits<double>::infinity()
           : player_                  ? player_->EndTime() + kTailAfterScript
                                      : kSpanWithoutScript;
  engine.LoadFirstScene(FirstScene(*content));
  return std::nullopt;
}

bool Host::Running() const {
  return !scriptError_ && !engine_->quitRequested() && engine_->time().realtimeSinceStartup() < limit_ - 1e-9;
}

bool Host::Turn() {
  if (!Running()) return false;
  backend_.PumpEvents(*engine_);
  int due = backend_.DueSteps();
  for (int i = 0; i < due && Running(); ++i) {
    engine_->Step();
    if (player_ && player_->error()) {
      scriptError_ = *player_->error();
      return false;
    }
    backend_.AfterStep();
  }
  if (due > 0 && backend_.HasScreen()) Present();
  backend_.Pace(*engine_, due);
  return Running();
}

void Host::Present() {
  if (!frame_ || frame_->width() != backend_.width() || frame_->height() != backend_.height())
    frame_ = std::make_unique<FrameBuffer>(backend_.width(), backend_.height());
  engine_->services().Get<WorldRenderer>().Draw(*frame_);
  backend_.Present(*frame_);
}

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
  if (!host) return status;
  while (host->Turn()) {
  }
  return host->Finish();
}
