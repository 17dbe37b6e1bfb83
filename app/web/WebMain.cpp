// The game in a web page. The page (app/web/page.js) reads ?script=, ?sim= and ?size=,
// puts the script and simulation file into the page's file system and starts this program with
// the matching command line. Each animation frame of the page runs the game frames that are due
// in whole 1/60 s steps, so a script plays on the same clock as headless.

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/haptics/Haptics.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/PngFile.hpp"
#include "platform/render/Screenshot.hpp"
#include "platform/render/WorldRenderer.hpp"
#include "platform/script/ScriptPlayer.hpp"
#include "platform/script/StateDump.hpp"
#include "platform/sdk/AdvertScreen.hpp"
#include "platform/sdk/Simulation.hpp"
#include "platform/web/Browser.hpp"
#include "platform/web/WebPage.hpp"
#include "platform/window/FixedSteps.hpp"

namespace {

constexpr const char* kContent = "/content";
// Names the page's storage; nothing is on a disk.
constexpr const char* kDataDir = "/riddlet";

std::string Base64(const std::string& bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t n = static_cast<uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 2]);
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
  }
  return out;
}

void ConsoleLine(const std::string& line) { riddlet_console_line(line.c_str()); }

// What lives for as long as the page: the engine, its screen, the script.
struct PageGame {
  explicit PageGame(EngineSettings settings) : engine(std::move(settings)), page(engine) {}

  Engine engine;
  WebPage page;
  std::unique_ptr<ScriptPlayer> player;
  std::filesystem::path scriptFolder;
  FixedSteps steps;
  std::unique_ptr<FrameBuffer> frame;
  bool over = false;

  // A script's results go to the console, where a test reads them: there is no file to write.
  ScriptPlayer::Services Services() {
    ScriptPlayer::Services services;
    services.dump = [this](const std::filesystem::path&) {
      ConsoleLine("riddlet-dump " + StateDump::CaptureOrdered(engine).dump());
      return true;
    };
    services.screenshot = [this](const std::filesystem::path& file) {
      std::string png = PngFile::Encode(Screenshot::Capture(engine).pixels);
      if (png.empty()) return false;
      ConsoleLine("riddlet-screenshot " + file.lexically_relative(scriptFolder).generic_string() +
                  " data:image/png;base64," + Base64(png));
      return true;
    };
    services.network = [this](bool on) { engine.reachability().SetReachable(on); };
    services.advert = [this](const std::string& action) { return engine.Extension<AdvertScreen>().Act(action); };
    return services;
  }

  // False once the game has quit or its script failed: the page stops asking for frames.
  bool Frame(double nowMs) {
    if (over) return false;
    double started = emscripten_get_now();
    page.RefreshSize();
    int due = steps.Due(page.FrameSeconds(nowMs));
    for (int i = 0; i < due; ++i) {
      engine.Step();
      if (player && player->error()) return End("riddlet-script-error " + *player->error());
      if (engine.quitRequested()) {
        const std::string& error = engine.application().quitError();  // the game cannot go on
        return End(error.empty() ? std::string("riddlet-quit") : "riddlet-error " + error);
      }
    }
    if (due > 0) {
      if (!frame || frame->width() != page.width() || frame->height() != page.height())
        frame = std::make_unique<FrameBuffer>(page.width(), page.height());
      engine.Extension<WorldRenderer>().Draw(*frame);
      page.Present(*frame);
    }
    riddlet_frame_done(emscripten_get_now() - started, due, engine.time().realtimeSinceStartup());
    return true;
  }

  bool End(const std::string& line) {
    over = true;
    player.reset();
    engine.Shutdown();
    ConsoleLine(line);
    return false;
  }
};

EM_BOOL OnAnimationFrame(double nowMs, void* game) { return static_cast<PageGame*>(game)->Frame(nowMs); }

int Fail(const std::string& message) {
  ConsoleLine("riddlet-error " + message);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  OptionsParse parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.options) return Fail(parsed.error);
  const Options& o = *parsed.options;
  Log::SetLevel(o.shownLogLevel());

  std::optional<Script> script;
  if (!o.script.empty()) {
    ScriptParse loaded = LoadScript(o.script);
    if (!loaded.script) return Fail(loaded.error);
    script = std::move(loaded.script);
  }
  Simulation sim = o.sim.empty() ? Simulation{} : LoadSimulation(o.sim);

  EngineSettings settings;
  settings.headless = false;
  settings.dataDir = o.dataDir.empty() ? std::filesystem::path(kDataDir) : o.dataDir;
  settings.contentRoot = kContent;
  settings.seed = o.seed;
  settings.safeInsets = o.safeArea;  // the page's notch and rounded corners (page.js)
  std::error_code ec;
  std::filesystem::create_directories(settings.dataDir, ec);  // the records of the simulated services

  // Lives as long as the page: the loop below keeps calling it after main returns.
  auto* game = new PageGame(settings);
  Engine& engine = game->engine;
  engine.content().ListFilesOnce();  // the preloaded pack never changes
  engine.reachability().SetReachable(sim.network.reachable);
  engine.Extension<Simulation>() = sim;
  engine.application().developer = o.developer;
  engine.Extension<AudioSystem>().UseMixer();
  engine.Extension<Haptics>().SetMode(HapticsMode::Log);
  engine.Extension<Haptics>().SetMotor([](const std::vector<int>& timings) {
    riddlet_vibrate(timings.data(), static_cast<int>(timings.size()));
  });
  Log::Info("Riddlet " + engine.application().version + " in the browser, " + std::to_string(game->page.width()) +
            "x" + std::to_string(game->page.height()));
  if (script) {
    game->scriptFolder = script->folder;
    game->player = std::make_unique<ScriptPlayer>(engine, std::move(*script), game->Services());
  }
  engine.LoadFirstScene(FirstScene(kContent));
  emscripten_request_animation_frame_loop(OnAnimationFrame, game);
  return 0;
}
