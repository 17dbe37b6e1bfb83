/*
 * Builds one game's world and services, binds them as the current ones for the static entry
 * points, and advances them in frames of equal length. The constructor ties the world to content
 * and routines through callbacks, and Step fixes the order of work within a frame. The destructor
 * ends everything in a set order while the bindings still hold.
 */
#include "platform/engine/Engine.hpp"

#include "platform/log/Log.hpp"
#include "platform/runtime/Ambient.hpp"
#include "platform/runtime/StartHooks.hpp"
#include "platform/store/PersistentStore.hpp"

namespace {

// The result is never null, which Bindings counts on when it dereferences store_. An empty folder
// means memory without a word; a folder whose store fails to open is logged, and the run goes on
// in memory.
std::unique_ptr<KeyValueStore> OpenStore(const std::filesystem::path& dataDir) {
  if (dataDir.empty()) return std::make_unique<MemoryStore>();
  if (auto store = OpenPersistentStore(dataDir)) return store;
  Log::Error("Progress and settings of this run will not be kept: the store in '" + dataDir.string() +
             "' cannot be used");
  return std::make_unique<MemoryStore>();
}

}  // namespace

struct Engine::Bindings {
  explicit Bindings(Engine& e)
      : engine(e), time(e.time_), input(e.input_), application(e.application_), content(e.content_),
        routines(e.routines_), tweens(e.tweens_), timerStreams(e.timerStreams_), store(*e.store_),
        reachability(e.reachability_), http(*e.http_), random(e.random_) {}

  Ambient<Engine>::Binding engine;
  Ambient<TimeState>::Binding time;
  Ambient<InputState>::Binding input;
  Ambient<ApplicationState>::Binding application;
  Ambient<ContentLibrary>::Binding content;
  Ambient<RoutineScheduler>::Binding routines;
  Ambient<TweenEngine>::Binding tweens;
  Ambient<TimerStreams>::Binding timerStreams;
  Ambient<KeyValueStore>::Binding store;
  Ambient<Reachability>::Binding reachability;
  Ambient<HttpClient>::Binding http;
  Ambient<std::mt19937>::Binding random;
};

Engine::Engine(EngineSettings settings)
    : settings_(std::move(settings)),
      store_(OpenStore(settings_.dataDir)),
      files_(settings_.dataDir.empty() ? std::filesystem::path() : settings_.dataDir / "files"),
      http_(std::make_unique<HttpClient>(mainThread_, settings_.http, &reachability_)) {
  bindings_ = std::make_unique<Bindings>(*this);
  application_.screenWidth = settings_.screenWidth;
  application_.screenHeight = settings_.screenHeight;
  application_.safeInsets = settings_.safeInsets;
  world_.onRoutineOwnerGone = [this](Component* c) { routines_.StopAll(*c); };
  world_.SetSceneLoader(
      [this](World& world, const std::string& name) { return content_.BuildScene(world, name); });
  world_.SetScenePreparer([this](const std::string& name) { return content_.BeginScene(name); },
                          [this](const std::string& name) { return content_.PrepareSceneSteps(name, ContentLibrary::kWorkPerFrame); });
  StartHooks::RunAll();
}

Engine::~Engine() {
  Shutdown();
  world_.DestroyAll();  // while this engine is still the current one: OnDestroy may use it
  moduleStates_.Clear();
  services_.Clear();
  http_.reset();
  // Saved after the objects and services are gone, so values they write while ending are kept too.
  store_->Save();
  mainThread_->Close();
  // routines_ is declared after world_ and so is destroyed before it; a callback left in place
  // could reach a dead scheduler.
  world_.onRoutineOwnerGone = nullptr;
  bindings_.reset();
}

Engine& Engine::Current() { return Ambient<Engine>::Get(); }

bool Engine::HasCurrent() { return Ambient<Engine>::Find() != nullptr; }

void Engine::LoadFirstScene(const std::string& name) {
  world_.LoadScene(name);
  world_.EndFrame();
}

void Engine::Step() {
  time_.BeginFrame(kVirtualFrame);
  frameStarted.Invoke();
  input_.Sample();
  world_.RunStarts();
  world_.RunUpdates();
  routines_.ResumeDue();
  tweens_.Tick(TweenUpdate::Scaled, time_.deltaTime());
  tweens_.Tick(TweenUpdate::Unscaled, time_.unscaledDeltaTime());
  timerStreams_.Tick();
  world_.RunLateUpdates();
  // The clock stands still while a request is out, so its answer cannot depend on how fast
  // frames run.
  if (settings_.headless) http_->AwaitInFlight();
  // Drained before EndFrame, so whatever the queued work destroys or loads is still settled in
  // this frame.
  mainThread_->Drain();
  world_.EndFrame();
  if (render) render();
  frameEnded.Invoke();
  time_.EndFrame();
}

void Engine::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

void Engine::StepSeconds(double seconds) {
  // The margin absorbs rounding in the summed clock: 0.05 s from zero is three frames, and a sum a
  // hair below 0.05 must not bring a fourth. Part frames round up, so 0.02 s runs two.
  double end = time_.realtimeSinceStartup() + seconds - 1e-9;
  while (time_.realtimeSinceStartup() < end) Step();
}

void Engine::Shutdown() {
  application_.RequestQuit();
  application_.NotifyQuitting();
}
