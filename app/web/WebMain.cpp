// The game in a web page. The page (app/web/page.js) reads ?script=, ?sim=, ?size= and ?record=,
// puts the script and simulation file into the page's file system and starts this program with
// the matching command line. The browser owns the loop: each animation frame of the page is one
// turn of the host, which runs the game frames that are due in whole 1/60 s steps, so a script
// plays on the same clock as headless.

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "app/FixedSteps.hpp"
#include "app/Host.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/content/ContentLibrary.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/haptics/Haptics.hpp"
#include "platform/render/PngFile.hpp"
#include "platform/render/Screenshot.hpp"
#include "platform/script/StateDump.hpp"
#include "platform/web/Browser.hpp"
#include "platform/web/WebPage.hpp"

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

// The preloaded pack never changes: the content library answers which files exist from one
// listing of each folder.
void ListPack(ContentLibrary& content) {
  for (const std::filesystem::path& folder : {content.root(), content.artRoot()}) {
    char* listed = riddlet_list_files(folder.c_str());
    if (!listed) continue;  // asked each time instead
    std::unordered_set<std::string> files;
    for (std::string_view rest = listed; !rest.empty();) {
      size_t end = std::min(rest.find('\n'), rest.size());
      files.emplace(rest.substr(0, end));
      rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    std::free(listed);
    content.UseListing(folder, std::move(files));
  }
}

void ConsoleLine(const std::string& line) { riddlet_console_line(line.c_str()); }

// The page as a backend. A script's results go to the console, where a test reads them: there is
// no file the page can hand out.
class Page : public HostBackend {
 public:
  std::optional<std::filesystem::path> ContentPack(const Options&, std::string&) override { return kContent; }
  std::filesystem::path DataFolder(const Options& o) override { return o.dataDir.empty() ? kDataDir : o.dataDir; }
  bool Open(std::string&) override { return true; }
  bool EndsByItself() const override { return false; }
  void Configure(EngineSettings& settings, const Options& o) override {
    settings.headless = false;
    settings.safeInsets = o.safeArea;  // the page's notch and rounded corners (page.js)
    scriptFolder_ = o.script.parent_path();
  }
  void Attach(Engine& engine, const Options&) override {
    page_ = std::make_unique<WebPage>(engine);
    ListPack(engine.content());
    engine.services().Get<AudioSystem>().UseMixer();
    engine.services().Get<Haptics>().SetMode(HapticsMode::Log);
    engine.services().Get<Haptics>().SetMotor([](const std::vector<int>& timings) {
      riddlet_vibrate(timings.data(), static_cast<int>(timings.size()));
    });
  }

  // Set by the animation frame before its turn.
  void BeginFrame(double nowMs) { nowMs_ = nowMs; }
  void PumpEvents(Engine&) override {
    started_ = emscripten_get_now();
    page_->RefreshSize();
  }
  int DueSteps() override { return steps_.Due(page_->FrameSeconds(nowMs_)); }
  bool HasScreen() const override { return true; }
  int width() const override { return page_->width(); }
  int height() const override { return page_->height(); }
  void Present(const FrameBuffer& frame) override { page_->Present(frame); }
  void Pace(Engine& engine, int steps) override {
    riddlet_frame_done(emscripten_get_now() - started_, steps, engine.time().realtimeSinceStartup());
  }

  bool Dump(Engine& engine, const std::filesystem::path&) override {
    ConsoleLine("riddlet-dump " + StateDump::CaptureOrdered(engine).dump());
    return true;
  }
  bool Screenshot(Engine& engine, const std::filesystem::path& file) override {
    std::string png = PngFile::Encode(Screenshot::Capture(engine).pixels);
    if (png.empty()) return false;
    ConsoleLine("riddlet-screenshot " + file.lexically_relative(scriptFolder_).generic_string() +
                " data:image/png;base64," + Base64(png));
    return true;
  }
  // One console line per line of the recording, in order, before the end's line.
  void Recorded(const std::filesystem::path& file) override {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) ConsoleLine("riddlet-recording " + line);
  }
  int Report(RunEnd end, const std::string& message) override {
    switch (end) {
      case RunEnd::Ran: ConsoleLine("riddlet-quit"); break;
      case RunEnd::ScriptFailed: ConsoleLine("riddlet-script-error " + message); break;
      default: ConsoleLine("riddlet-error " + message); break;
    }
    return ExitStatus(end);
  }

 private:
  std::unique_ptr<WebPage> page_;
  std::filesystem::path scriptFolder_;
  FixedSteps steps_;
  double nowMs_ = 0, started_ = 0;
};

// What lives for as long as the page: the loop keeps calling it after main returns.
struct PageRun {
  Page page;
  Options options;
  std::unique_ptr<Host> host;
};

// False once the run is over: the page stops asking for frames.
EM_BOOL OnAnimationFrame(double nowMs, void* data) {
  auto* run = static_cast<PageRun*>(data);
  run->page.BeginFrame(nowMs);
  if (run->host->Turn()) return true;
  run->host->Finish();
  return false;
}

// One step of the start a turn of the page, the page responsive between them.
void StartStep(void* data) {
  auto* run = static_cast<PageRun*>(data);
  int status = 0;
  switch (run->host->StartStep(status)) {
    case Host::StartState::More: emscripten_set_timeout(StartStep, 0, run); break;
    case Host::StartState::Started: emscripten_request_animation_frame_loop(OnAnimationFrame, run); break;
    case Host::StartState::Failed: break;  // reported by the page's backend
  }
}

}  // namespace

int main(int argc, char** argv) {
  auto* run = new PageRun;
  OptionsParse parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.options) return run->page.Report(RunEnd::BadCommandLine, parsed.error);
  run->options = std::move(*parsed.options);
  // The game starts on the next turns of the page: the runtime's start and the game's are shorter
  // turns instead of one long one.
  run->host = Host::Create(run->options, run->page);
  emscripten_set_timeout(StartStep, 0, run);
  return 0;
}
