#include "app/Run.hpp"

#include <cstdio>
#include <limits>
#include <system_error>

#include "app/HotReload.hpp"
#include "app/Options.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/haptics/Haptics.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Screenshot.hpp"
#include "platform/render/WorldRenderer.hpp"
#include "platform/script/ScriptPlayer.hpp"
#include "platform/script/ScriptRecorder.hpp"
#include "platform/script/StateDump.hpp"
#include "platform/sdk/AdvertScreen.hpp"
#include "platform/sdk/Simulation.hpp"
#include "platform/window/DesktopLinks.hpp"
#include "platform/window/FixedSteps.hpp"
#include "platform/window/Window.hpp"

namespace {

// The loader scene loads the game scene by itself; a content pack without one starts in the game.
// Without --seconds a headless run ends this long after its script's last line, or after the
// whole span when there is no script.
constexpr double kHeadlessTail = 1.0;
constexpr double kHeadlessWithoutScript = 10.0;

// Hands the status back so that a caller can report and return in one statement.
int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "riddlet: %s\n", message.c_str());
  return status;
}

// What a replay needs to know besides the lines: the size, the seed and the simulation file.
std::vector<std::string> RecordingHeader(const Options& o, const EngineSettings& settings) {
  // Taken from the settings, not the options: with a window the real size is the window's, and the
  // replay must use that one.
  std::string size = std::to_string(settings.screenWidth) + "x" + std::to_string(settings.screenHeight);
  std::string replay = "riddlet --headless --size " + size + " --seed " + std::to_string(o.seed);
  // Left out when all four are zero, since that is what a replay assumes anyway.
  if (const SafeInsets& s = settings.safeInsets; s != SafeInsets{})
    replay += " --safe-area " + std::to_string(s.top) + "," + std::to_string(s.bottom) + "," +
              std::to_string(s.left) + "," + std::to_string(s.right);
  // Made absolute so that the replay line works from any folder.
  if (!o.sim.empty()) replay += " --sim " + std::filesystem::absolute(o.sim).string();
  return {"Riddlet recording: size " + size + ", seed " + std::to_string(o.seed) + ", simulation file " +
              (o.sim.empty() ? std::string("none") : std::filesystem::absolute(o.sim).string()),
          "Replay it with: " + replay + " --script THIS-FILE (and a copy of the data folder as it was at the start)"};
}

}  // namespace

int RunRiddlet(const std::string& binary, const std::vector<std::string>& args) {
  OptionsParse parsed = ParseOptions(args);
  if (!parsed.options) return Fail(2, parsed.error + "\n" + kUsage);
  const Options& o = *parsed.options;
  if (o.help) {
    std::printf("%s\n\n%s\n", kUsage, kHelp);
    return 0;
  }
  Log::SetLevel(o.shownLogLevel());
  if (!o.log.empty() && !Log::SetFile(o.log)) return Fail(2, "cannot write the log file '" + o.log.string() + "'");
  std::optional<std::filesystem::path> content = o.contentDir.empty() ? FindContent(binary) : o.contentDir;
  if (!content)
    return Fail(2, "no content pack found beside the binary or in the source tree; name one with --content DIR");
  if (!std::filesystem::is_directory(*content))
    return Fail(2, "no content pack at '" + content->string() + "' (--content): there is no such folder");

  // Without the game scene (the loader scene only leads to it) the game would open a black window
  // and end as if it had run.
  const std::filesystem::path gameScene = std::filesystem::path("Scenes") / "Main.json";
  if (!std::filesystem::is_regular_file(*content / gameScene))
    return Fail(1, "cannot start: the content pack '" + content->string() + "' has no " + gameScene.string());

  std::optional<Script> script;
  if (!o.script.empty()) {
    ScriptParse loaded = LoadScript(o.script);
    if (!loaded.script) return Fail(2, loaded.error);
    script = std::move(loaded.script);
  }
  Simulation sim = o.sim.empty() ? Simulation{} : LoadSimulation(o.sim);

  std::filesystem::path dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) return Fail(1, "cannot use the data folder '" + dataDir.string() + "': " + ec.message());

  std::unique_ptr<Window> window;
  if (!o.headless) {
    std::string error;
    window = Window::Open("Riddlet", error);
    if (!window) return Fail(1, error + "; run it with --headless, or under xvfb-run");
  }

  EngineSettings settings;
  settings.headless = o.headless;
  settings.screenWidth = window ? window->width() : o.width;
  settings.screenHeight = window ? window->height() : o.height;
  if (!window) settings.safeInsets = o.safeArea;  // a desktop window has none
  settings.dataDir = dataDir;
  settings.contentRoot = *content;
  settings.seed = o.seed;
  Engine engine(settings);
  if (window) engine.application().openLink = OpenWithDesktop;
  engine.reachability().SetReachable(sim.network.reachable);
  engine.Extension<Simulation>() = sim;
  engine.application().developer = o.developer;
  if (window) {
    engine.Extension<AudioSystem>().UseMixer();
    engine.Extension<Haptics>().SetMode(HapticsMode::Log);
  }
  Log::Info("Riddlet " + engine.application().version + ", data in " + dataDir.string());
  // Checked now, not when the loader scene asks for it: a game scene that does not parse would
  // leave the player on the loading screen for good. The loader reads the rest across frames.
  if (std::string error = engine.content().TryBeginScene("Main"); !error.empty())
    return Fail(1, "cannot start: " + error);

  // Made before the script player, so that it sees every line the player plays.
  std::unique_ptr<ScriptRecorder> recorder;
  if (!o.record.empty()) {
    std::string error;
    recorder = ScriptRecorder::Open(engine, o.record, RecordingHeader(o, settings), error);
    if (!recorder) Log::Error(error + "; this run is not recorded");
  }

  std::unique_ptr<ScriptPlayer> player;
  if (script) {
    ScriptPlayer::Services services;
    services.dump = [&engine](const std::filesystem::path& file) { return StateDump::Write(engine, file); };
    services.network = [&engine](bool on) { engine.reachability().SetReachable(on); };
    services.screenshot = [&engine](const std::filesystem::path& file) { return Screenshot::Save(engine, file); };
    services.advert = [&engine](const std::string& action) { return engine.Extension<AdvertScreen>().Act(action); };
    services.screenshotFolder = o.screenshotDir;
    services.dumpFolder = o.dumpDir;
    if (recorder) services.played = [&recorder](const ScriptLine& line) { recorder->Played(line); };
    player = std::make_unique<ScriptPlayer>(engine, std::move(*script), std::move(services));
  }

  // The window runs until it is closed; headless runs end by themselves.
  double limit = o.seconds          ? *o.seconds
                 : window           ? std::numeric_limits<double>::infinity()
                 : player           ? player->EndTime() + kHeadlessTail
                                    : kHeadlessWithoutScript;
  auto running = [&] { return !engine.quitRequested() && engine.time().realtimeSinceStartup() < limit - 1e-9; };
  // Only a developer run looks at the files: a player's run never pays for it.
  std::unique_ptr<HotReload> reload = o.developer ? std::make_unique<HotReload>(engine) : nullptr;
  engine.LoadFirstScene(FirstScene(*content));
  std::unique_ptr<FrameBuffer> frame;
  FixedSteps steps;
  while (running()) {
    if (window) window->PumpEvents(engine);
    int due = window ? steps.Due(window->FrameSeconds()) : 1;
    for (int i = 0; i < due && running(); ++i) {
      engine.Step();
      if (player && player->error()) return Fail(2, *player->error());
      if (reload) reload->Frame();
    }
    if (window) {
      if (!frame || frame->width() != window->width() || frame->height() != window->height())
        frame = std::make_unique<FrameBuffer>(window->width(), window->height());
      if (due > 0) {
        engine.Extension<WorldRenderer>().Draw(*frame);
        window->Present(*frame);
      }
      window->Pace(engine.time().targetFrameRate());
    }
  }
  player.reset();
  recorder.reset();
  engine.Shutdown();
  if (const std::string& error = engine.application().quitError(); !error.empty()) return Fail(1, error);
  return 0;
}
