/*
 * Supplies the two backends of the native program, and NativeBackend picks between them by the
 * headless option. OnDisk holds what they share: finding the content and data folders, hot reload
 * for developer runs, dumps, screenshots and the final message. Headless and Windowed add the
 * screen and the clock, so the same Host loop runs one step a turn in the first and as many as
 * real time calls for in the second.
 */
#include "app/HostNative.hpp"

#include <cstdio>

#include "app/FixedSteps.hpp"
#include "app/HotReload.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/haptics/Haptics.hpp"
#include "platform/render/Screenshot.hpp"
#include "platform/script/StateDump.hpp"
#include "platform/window/DesktopLinks.hpp"
#include "platform/window/Window.hpp"

namespace {

class OnDisk : public HostBackend {
 public:
  explicit OnDisk(std::string binary) : binary_(std::move(binary)) {}

  // A folder named on the command line is used or refused, with no search elsewhere as a fallback.
  // The caller must pass error in empty, because its being empty is what decides whether the
  // content is returned.
  std::optional<std::filesystem::path> ContentPack(const Options& o, std::string& error) override {
    std::optional<std::filesystem::path> content = o.contentDir.empty() ? FindContent(binary_) : o.contentDir;
    if (!content)
      error = "no content pack found beside the binary or in the source tree; name one with --content DIR";
    else if (!std::filesystem::is_directory(*content))
      error = "no content pack at '" + content->string() + "' (--content): there is no such folder";
    return error.empty() ? content : std::nullopt;
  }
  std::filesystem::path DataFolder(const Options& o) override { return o.dataDir.empty() ? DefaultDataDir() : o.dataDir; }
  void Attach(Engine& engine, const Options& o) override {
    // Only a developer run looks at the files: a player's run never pays for it.
    if (o.developer) reload_ = std::make_unique<HotReload>(engine);
  }
  void AfterStep() override {
    if (reload_) reload_->Frame();
  }
  bool Dump(Engine& engine, const std::filesystem::path& file) override { return StateDump::Write(engine, file); }
  bool Screenshot(Engine& engine, const std::filesystem::path& file) override { return Screenshot::Save(engine, file); }
  int Report(RunEnd end, const std::string& message) override {
    if (!message.empty()) std::fprintf(stderr, "riddlet: %s\n", message.c_str());
    return ExitStatus(end);
  }

 private:
  std::string binary_;
  std::unique_ptr<HotReload> reload_;
};

// Real time plays no part here: each turn owes one step and Pace does not wait, so a run goes as
// fast as the machine allows.
class Headless : public OnDisk {
 public:
  using OnDisk::OnDisk;
  bool Open(std::string&) override { return true; }
  bool EndsByItself() const override { return true; }
  void Configure(EngineSettings& settings, const Options& o) override {
    settings.headless = true;
    settings.screenWidth = o.width;
    settings.screenHeight = o.height;
    settings.safeInsets = o.safeArea;
  }
  void PumpEvents(Engine&) override {}
  int DueSteps() override { return 1; }
  void Pace(Engine&, int) override {}
};

// Open must succeed before the other methods that use window_, which they do without a check; Host
// opens the backend before it calls Configure.
class Windowed : public OnDisk {
 public:
  using OnDisk::OnDisk;
  bool Open(std::string& error) override {
    window_ = Window::Open("Riddlet", error);
    if (!window_) error += "; run it with --headless, or under xvfb-run";
    return window_ != nullptr;
  }
  bool EndsByItself() const override { return false; }
  void Configure(EngineSettings& settings, const Options&) override {
    settings.headless = false;
    settings.screenWidth = window_->width();
    settings.screenHeight = window_->height();  // a desktop window has no safe area
  }
  void Attach(Engine& engine, const Options& o) override {
    // This override hides the base version, so it has to be called here or a developer run would
    // lose its hot reload.
    OnDisk::Attach(engine, o);
    engine.application().openLink = OpenWithDesktop;
    engine.services().Get<AudioSystem>().UseMixer();
    engine.services().Get<Haptics>().SetMode(HapticsMode::Log);
  }
  void PumpEvents(Engine& engine) override { window_->PumpEvents(engine); }
  // A frame that took 0.05 s gives three steps. One of 0.2 s would owe twelve, but gets four and
  // the rest is forgotten.
  int DueSteps() override { return steps_.Due(window_->FrameSeconds()); }
  bool HasScreen() const override { return true; }
  int width() const override { return window_->width(); }
  int height() const override { return window_->height(); }
  void Present(const FrameBuffer& frame) override { window_->Present(frame); }
  void Pace(Engine& engine, int) override { window_->Pace(engine.time().targetFrameRate()); }

 private:
  std::unique_ptr<Window> window_;
  FixedSteps steps_;
};

}  // namespace

std::unique_ptr<HostBackend> NativeBackend(const Options& o, const std::string& binary) {
  if (o.headless) return std::make_unique<Headless>(binary);
  return std::make_unique<Windowed>(binary);
}
