#pragma once
// One running game: the world of objects and every service the frame loop drives. It composes
// the modules below it (runtime, routines, tweens, input, content, store, net) and binds their
// services for their static entry points; the modules above it (render, ui, audio, physics,
// sdk, script and the backends) are handed an Engine or ask for the current one.
//
// A frame: sample input -> Start for new components -> Update -> resume routines -> tweens
// (scaled, then unscaled) -> timer streams -> LateUpdate -> main-thread queue -> deferred
// destruction and scene load -> render.

#include <functional>
#include <memory>
#include <random>

#include "platform/content/ContentLibrary.hpp"
#include "platform/engine/ServiceRegistry.hpp"
#include "platform/input/Input.hpp"
#include "platform/net/Http.hpp"
#include "platform/net/Reachability.hpp"
#include "platform/reactive/Observable.hpp"
#include "platform/routine/RoutineScheduler.hpp"
#include "platform/runtime/Application.hpp"
#include "platform/runtime/MainThreadQueue.hpp"
#include "platform/runtime/Time.hpp"
#include "platform/runtime/World.hpp"
#include "platform/store/DataFiles.hpp"
#include "platform/store/KeyValueStore.hpp"
#include "platform/tween/TweenEngine.hpp"

struct EngineSettings {
  // Both backends advance the game in whole frames of 1/60 s. Headless, a frame also waits for
  // the HTTP answers in flight, so an answer lands in the same frame of every run, and nothing
  // leaves the process (links are only logged).
  bool headless = true;
  int screenWidth = 1080;
  int screenHeight = 1920;
  SafeInsets safeInsets;  // of the screen, in pixels
  // "<dataDir>/prefs.sqlite3" holds the store and "<dataDir>/files/" the data files. Without a
  // folder the store lives in memory and data files are refused.
  std::filesystem::path dataDir;
  HttpSettings http;
  // The content pack: templates, scenes and text assets by content path.
  std::filesystem::path contentRoot;
  // The pack's drawings as PNG pictures (rendered by the build).
  std::filesystem::path artRoot = ContentLibrary::BuiltArtRoot();
  uint32_t seed = 0;
};

class Engine {
 public:
  static constexpr double kVirtualFrame = 1.0 / 60.0;  // the length of every frame

  explicit Engine(EngineSettings settings = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  // Loads the scene before the first frame, so its objects start in frame 0.
  void LoadFirstScene(const std::string& name);
  // Runs one frame of kVirtualFrame seconds.
  void Step();
  void StepFrames(int frames);
  // Steps frames until `seconds` of frame time have passed.
  void StepSeconds(double seconds);
  // Raises the quit notification (once) and marks the loop as finished.
  void Shutdown();
  bool quitRequested() const { return application_.quitRequested(); }

  const EngineSettings& settings() const { return settings_; }
  World& world() { return world_; }
  ContentLibrary& content() { return content_; }
  TimeState& time() { return time_; }
  InputState& input() { return input_; }
  ApplicationState& application() { return application_; }
  RoutineScheduler& routines() { return routines_; }
  TimerStreams& timerStreams() { return timerStreams_; }
  TweenEngine& tweens() { return tweens_; }
  const MainThreadQueuePtr& mainThread() const { return mainThread_; }
  KeyValueStore& store() { return *store_; }
  DataFiles& files() { return files_; }
  Reachability& reachability() { return reachability_; }
  HttpClient& http() { return *http_; }
  std::mt19937& random() { return random_; }

  // The services of the modules outside the core (audio, haptics, rendering, adverts...),
  // registered at start and destroyed with the engine, after its objects.
  ServiceRegistry& services() { return services_; }
  // What modules above the engine keep per engine for themselves (see ModuleStates).
  ModuleStates& moduleStates() { return moduleStates_; }

  // Drawing of the frame, set by the backend.
  std::function<void()> render;
  // After the frame's time is set and before input is sampled (scripts feed input here), and
  // after the frame was drawn.
  Event<> frameStarted;
  Event<> frameEnded;

 private:
  struct Bindings;

  EngineSettings settings_;
  MainThreadQueuePtr mainThread_ = std::make_shared<MainThreadQueue>();
  TimeState time_;
  InputState input_;
  ApplicationState application_;
  ContentLibrary content_{settings_.contentRoot, settings_.artRoot};  // outlives the world's objects
  World world_;
  RoutineScheduler routines_{time_};
  TweenEngine tweens_;
  TimerStreams timerStreams_{time_};
  std::unique_ptr<KeyValueStore> store_;
  DataFiles files_;
  Reachability reachability_;
  std::unique_ptr<HttpClient> http_;
  std::mt19937 random_{settings_.seed};
  ServiceRegistry services_;
  ModuleStates moduleStates_;
  // This engine's services as the static entry points' (Time, Input, Prefs...) while it runs.
  std::unique_ptr<Bindings> bindings_;
};
