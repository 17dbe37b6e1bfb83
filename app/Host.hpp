#pragma once
// One run of the game on a backend (headless, the window, the page). The host owns what every
// backend shares: start-up (content check, engine, services, recorder, script, first scene), the
// script's services, the fixed steps and presenting. The native program calls Turn() in a loop;
// the page calls it once per animation frame, since the browser owns the loop there.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/Options.hpp"
#include "platform/render/Texture.hpp"

class Engine;
class ScriptPlayer;
class ScriptRecorder;
struct EngineSettings;

// How a run ends; the exit status is 0, 2, 2 and 1.
enum class RunEnd { Ran, BadCommandLine, ScriptFailed, GameFailed };
int ExitStatus(RunEnd end);

// What differs between backends: where the content and the data live, the screen and its clock,
// and how a dump, a screenshot, a recording and the end of the run are delivered.
class HostBackend {
 public:
  virtual ~HostBackend() = default;

  // The content pack; nothing, and why in `error`, when there is none.
  virtual std::optional<std::filesystem::path> ContentPack(const Options& o, std::string& error) = 0;
  virtual std::filesystem::path DataFolder(const Options& o) = 0;
  // Opens the screen; false, and why in `error`, when there is none.
  virtual bool Open(std::string& error) = 0;
  // Whether the run ends by itself (by its script or its time) rather than when it is closed.
  virtual bool EndsByItself() const = 0;
  // The backend's part of the settings: headless or not, the screen's size and safe area.
  virtual void Configure(EngineSettings& settings, const Options& o) = 0;
  // Gives the engine this backend's links, sound and haptics.
  virtual void Attach(Engine& engine, const Options& o) = 0;

  // One turn of the loop: the events, then how many game steps are due.
  virtual void PumpEvents(Engine& engine) = 0;
  virtual int DueSteps() = 0;
  virtual void AfterStep() {}
  // Backends with a screen show the frames drawn at their size.
  virtual bool HasScreen() const { return false; }
  virtual int width() const { return 0; }
  virtual int height() const { return 0; }
  virtual void Present(const FrameBuffer&) {}
  // Ends the turn: waits out the frame, or notes its figures.
  virtual void Pace(Engine& engine, int steps) = 0;

  virtual bool Dump(Engine& engine, const std::filesystem::path& file) = 0;
  virtual bool Screenshot(Engine& engine, const std::filesystem::path& file) = 0;
  // The recording, written and closed.
  virtual void Recorded(const std::filesystem::path&) {}
  // Says how the run ended and gives the exit status.
  virtual int Report(RunEnd end, const std::string& message) = 0;
};

class Host {
 public:
  // Starts a run on `backend`, which must outlive the host; nothing when it cannot start, the
  // reason reported by the backend and its exit status in `status`.
  static std::unique_ptr<Host> Start(const Options& o, HostBackend& backend, int& status);

  // The same start a step at a time, for a backend whose loop must not be held for the whole of
  // it (the page): Create() makes the host, then each StartStep() call runs one step.
  enum class StartState { More, Started, Failed };
  static std::unique_ptr<Host> Create(const Options& o, HostBackend& backend);
  // Failed: the reason reported by the backend once, its exit status in `status`, the host
  // unusable.
  StartState StartStep(int& status);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // One turn: the events, the game steps due, the frame presented, the pace. False once the run
  // is over.
  bool Turn();
  // Closes the script and the recording, shuts the engine down and reports the end; the exit
  // status.
  int Finish();

 private:
  struct Pending;
  Host(const Options& o, HostBackend& backend);
  // The steps of the start-up, in order; each gives the exit status when the run cannot start.
  std::optional<int> CheckInputs();
  std::optional<int> MakeEngine();
  std::optional<int> AttachBackend();
  std::optional<int> ReadGameScene();
  std::optional<int> OpenFirstScene();
  bool Running() const;
  void Present();

  Options options_;
  HostBackend& backend_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<ScriptRecorder> recorder_;
  std::unique_ptr<ScriptPlayer> player_;
  std::unique_ptr<FrameBuffer> frame_;
  std::unique_ptr<Pending> pending_;  // what the start's steps hand on; gone once started
  size_t step_ = 0;
  std::optional<int> failed_;  // the exit status of a start that failed
  double limit_ = 0;
  std::optional<std::string> scriptError_;
};

// Runs `backend` to the end, turn after turn; the exit status.
int RunToEnd(const Options& o, HostBackend& backend);
