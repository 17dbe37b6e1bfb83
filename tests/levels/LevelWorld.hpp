#pragma once
// A headless world for the level mechanics: a camera like the game scene's, a sound table whose
// clips are recorded when they start, and the finger in world units through the real input path.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/LevelManager.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioOutput.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/content/ContentLibrary.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/content/Resources.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/haptics/Haptics.hpp"
#include "platform/render/Camera.hpp"
#include "platform/services/PlatformServices.hpp"
#include "tests/support/TempDir.hpp"

// Every clip started, by name, in order.
class ClipJournal final : public AudioOutput {
 public:
  explicit ClipJournal(std::vector<std::string>& started) : started_(started) {}
  void Start(VoiceId, const std::shared_ptr<const AudioClip>& clip, bool, float) override {
    started_.push_back(clip->name());
  }
  void SetGain(VoiceId, float) override {}
  void SetPaused(VoiceId, bool) override {}
  void Stop(VoiceId) override {}

 private:
  std::vector<std::string>& started_;
};

class LevelWorld : public ::testing::Test {
 protected:
  // Runs on `contentRoot`; without one, on a temporary pack the test writes.
  explicit LevelWorld(std::filesystem::path contentRoot = {}) : root_(std::move(contentRoot)) {
    Restart();
  }

  // A fresh run: new world, empty store, nothing heard yet. On a pack that no test writes to, the
  // assets the last run loaded are handed on (they never change), so fifty runs of a level do not
  // decode its full-screen scene fifty times.
  void Restart() {
    std::unique_ptr<ContentLibrary> loaded;
    if (engine && !root_.empty()) {
      loaded = std::make_unique<ContentLibrary>(root_);
      loaded->ShareLoaded(engine->content());
    }
    engine.reset();
    clips.clear();
    EngineSettings settings;
    settings.contentRoot = root_.empty() ? content.path() : root_;
    engine = MakePlatformEngine(settings);
    if (loaded) engine->content().ShareLoaded(*loaded);
    engine->services().Get<AudioSystem>().UseOutput(std::make_unique<ClipJournal>(clips));
    GameObject* cam = GameObject::Create("Main Camera");
    cam->transform().SetLocalPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 9.6f;
  }

  void Write(const std::string& path, const std::string& text) const {
    std::filesystem::path file = content.path() / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }

  // The level template at `path`, created and begun as level flow does, after `setUp`.
  template <typename L>
  L* BeginLevel(const std::string& path, const std::function<void(L&)>& setUp = {}) {
    GameObject* root = Instantiate(Resources::Load<Template>(path));
    L* level = root ? root->GetComponent<L>() : nullptr;
    EXPECT_NE(level, nullptr) << path;
    if (!level) return nullptr;
    if (setUp) setUp(*level);
    level->BeginLevel();
    engine->Step();
    return level;
  }

  // The sound table with every clip the mechanics play, each a short tone named after its key.
  void WriteSoundTable() const {
    std::string table;
    for (const char* clip : {"right", "wrong", "correct", "move", "clap", "levelComplete"}) {
      Write(std::string("Sounds/") + clip + ".json",
            R"({ "kind": "tone", "frequency": 440, "duration": 0.1 })");
      table += std::string(table.empty() ? "" : ", ") + "\"" + clip + "\": \"Sounds/" + clip + "\"";
    }
    Write("Sound Table.json", "{ " + table + " }");
  }

  Vector2 Screen(float x, float y) const {
    Vector3 screen = camera->WorldToScreenPoint({x, y, 0});
    return {screen.x, screen.y};
  }

  // Down and up in one frame at a world point, as a script's wtap.
  void Tap(float x, float y) {
    engine->input().QueuePointerDown(Screen(x, y));
    engine->input().QueuePointerUp();
    engine->Step();
  }

  // One frame each: the finger goes down, moves, lifts (world units).
  void Down(float x, float y) {
    engine->input().QueuePointerDown(Screen(x, y));
    engine->Step();
  }
  void MoveTo(float x, float y) {
    engine->input().QueuePointerMove(Screen(x, y));
    engine->Step();
  }
  void Up() {
    engine->input().QueuePointerUp();
    engine->Step();
  }
  void Drag(float x1, float y1, float x2, float y2) {
    Down(x1, y1);
    MoveTo(x2, y2);
    Up();
  }

  int Haptic(HapticKind kind) { return engine->services().Get<Haptics>().Count(kind); }

  // Plays, then waits out the win's delay; each time level flow hears of a win, `check` is asked
  // what the level showed at that moment. Its answers, one per report.
  std::vector<bool> AtEachWinReport(const std::function<bool()>& check, const std::function<void()>& play) {
    std::vector<bool> answers;
    LevelManager::OnCompleteLevel().Subscribe([&] { answers.push_back(check()); });
    play();
    engine->StepSeconds(1.1);
    return answers;
  }

  TempDir content;
  std::unique_ptr<Engine> engine;
  Camera* camera = nullptr;
  std::vector<std::string> clips;

 private:
  std::filesystem::path root_;
};
