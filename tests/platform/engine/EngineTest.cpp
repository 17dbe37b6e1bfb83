#include "platform/engine/Engine.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log/Log.hpp"
#include "platform/reactive/Observable.hpp"
#include "platform/runtime/Time.hpp"
#include "platform/store/Prefs.hpp"
#include "tests/support/TempDir.hpp"

namespace {

std::vector<std::string> order;

class Phases : public Behaviour {
 protected:
  void Start() override {
    StartRoutine([]() -> Routine {
      for (;;) {
        order.push_back("routine");
        co_await NextFrame{};
      }
    }());
    Observable::Interval(0).Subscribe([](long) { order.push_back("timer stream"); });
  }
  void Update() override {
    order.push_back("Update");
    Engine::Current().mainThread()->Post([] { order.push_back("main-thread task"); });
    if (!victim) victim = GameObject::Create("victim")->AddComponent<Phases::Victim>();
    else Destroy(&victim->gameObject());
  }
  void LateUpdate() override { order.push_back("LateUpdate"); }

 public:
  class Victim : public Behaviour {
   protected:
    void OnDestroy() override { order.push_back("OnDestroy"); }
  };
  Victim* victim = nullptr;
};

}  // namespace

TEST(Engine, AFrameRunsItsPhasesInOrder) {
  Engine engine;
  engine.render = [] { order.push_back("render"); };
  engine.frameStarted.Subscribe([] { order.push_back("frame started"); });
  GameObject::Create("p")->AddComponent<Phases>();
  engine.Step();
  order.clear();
  engine.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"frame started", "Update", "routine", "timer stream",
                                             "LateUpdate", "main-thread task", "OnDestroy", "render"}));
}

TEST(Engine, TheStoreAndDataFilesLiveInTheDataFolder) {
  TempDir dir;
  {
    EngineSettings settings;
    settings.dataDir = dir.path();
    Engine engine(settings);
    Prefs::SetInt("CurrentLevel", 4);
    Prefs::SetString("name", "riddle");
    EXPECT_TRUE(engine.files().WriteAllText("LevelSort.txt", "{}"));
  }
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "prefs.sqlite3"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "files" / "LevelSort.txt"));
  EngineSettings settings;
  settings.dataDir = dir.path();
  Engine again(settings);
  EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 4);
  EXPECT_EQ(Prefs::GetString("name"), "riddle");
  EXPECT_EQ(again.files().ReadAllText("LevelSort.txt"), "{}");
}

TEST(Engine, WithoutADataFolderTheStoreIsInMemoryAndFilesAreRefused) {
  LogCapture log;
  Engine engine;
  Prefs::SetInt("k", 1);
  EXPECT_EQ(Prefs::GetInt("k"), 1);
  EXPECT_FALSE(engine.files().WriteAllText("LevelSort.txt", "x"));
  EXPECT_TRUE(log.Has("no folder to look in")) << log.Joined();
}

TEST(Engine, QuittingIsAnnouncedOnce) {
  Engine engine;
  int quits = 0;
  engine.application().quitting.Subscribe([&] { ++quits; });
  engine.Shutdown();
  engine.Shutdown();
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(engine.quitRequested());
}

TEST(Engine, FocusOffPausesAndFocusOnResumes) {
  Engine engine;
  std::vector<std::string> seen;
  engine.application().focusChanged.Subscribe([&](bool f) { seen.push_back(f ? "focus" : "blur"); });
  engine.application().pauseChanged.Subscribe([&](bool p) { seen.push_back(p ? "pause" : "resume"); });
  engine.application().SetFocus(false);
  engine.application().SetFocus(false);
  engine.application().SetFocus(true);
  EXPECT_EQ(seen, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}

namespace {
struct Counter {
  explicit Counter(Engine& e) : engine(&e) {}
  Engine* engine;
  int value = 0;
};
// Notes its end, to show the order services end in.
struct Ending {
  Ending(std::vector<std::string>& ended, std::string name) : ended(ended), name(std::move(name)) {}
  ~Ending() { ended.push_back(name); }
  std::vector<std::string>& ended;
  std::string name;
};
struct LaterEnding : Ending {
  using Ending::Ending;
};
}  // namespace

TEST(Engine, AServiceIsRegisteredOnceAndLookedUpAfter) {
  Engine engine;
  EXPECT_FALSE(engine.services().Contains<Counter>());
  EXPECT_EQ(engine.services().Find<Counter>(), nullptr) << "a lookup makes nothing";
  engine.services().Emplace<Counter>(engine).value = 3;
  EXPECT_TRUE(engine.services().Contains<Counter>());
  EXPECT_EQ(engine.services().Get<Counter>().value, 3);
  EXPECT_EQ(engine.services().Find<Counter>(), &engine.services().Get<Counter>());
  EXPECT_EQ(engine.services().Get<Counter>().engine, &engine);
  EXPECT_THROW(engine.services().Emplace<Counter>(engine), ServiceError);
}

TEST(Engine, ALookupOfAServiceNobodyRegisteredFailsWithItsName) {
  Engine engine;
  try {
    engine.services().Get<Counter>();
    FAIL() << "an unregistered service was handed out";
  } catch (const ServiceError& error) {
    EXPECT_THAT(error.what(), ::testing::HasSubstr("Counter"));
    EXPECT_THAT(error.what(), ::testing::Not(::testing::HasSubstr("N12")));  // not a mangled name
  }
  EXPECT_FALSE(engine.services().Contains<Counter>());
}

TEST(Engine, ServicesEndNewestFirst) {
  std::vector<std::string> ended;
  {
    Engine engine;
    engine.services().Emplace<Ending>(ended, "first");
    engine.services().Emplace<LaterEnding>(ended, "second");
  }
  EXPECT_EQ(ended, (std::vector<std::string>{"second", "first"}));
}

// Tools and tests run an engine inside another: the static entry points follow the newest one
// and come back to the outer one when it ends; with none left they refuse.
TEST(Engine, ANestedEngineBindsItsServicesUntilItEnds) {
  {
    Engine outer;
    Prefs::SetInt("CurrentLevel", 1);
    outer.StepFrames(3);
    {
      Engine inner;
      EXPECT_EQ(&Engine::Current(), &inner);
      EXPECT_EQ(Prefs::GetInt("CurrentLevel", 0), 0);
      EXPECT_EQ(Time::frameCount(), 0);
      Prefs::SetInt("CurrentLevel", 2);
    }
    EXPECT_EQ(&Engine::Current(), &outer);
    EXPECT_EQ(Prefs::GetInt("CurrentLevel", 0), 1);
    EXPECT_EQ(Time::frameCount(), 3);
  }
  EXPECT_FALSE(Engine::HasCurrent());
  EXPECT_THROW(Time::deltaTime(), std::logic_error);
  EXPECT_THROW(Prefs::GetInt("CurrentLevel", 0), std::logic_error);
}
