// SceneAutoLoad, Init and NeverSleep, on scenes built from content.

#include <gmock/gmock.h>

#include "framework/app/SceneAutoLoad.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/runtime/Application.hpp"
#include "platform/runtime/Time.hpp"
#include "tests/framework/SceneContentFixture.hpp"

namespace {

// Takes the loader's reports through authored events.
class ProgressProbe : public Behaviour {
 public:
  // Static because the component is made from scene content and goes away with Preload, while the
  // tests read the results after Main has replaced it.
  static inline std::vector<float> reports;
  static inline std::vector<double> successes;
  void Report(float progress) { reports.push_back(progress); }
  void Success() { successes.push_back(Time::realtimeSinceStartup()); }
  static void Reflect(TypeBuilder<ProgressProbe>& t) {
    // These names are what the authored events call, as in "ProgressProbe.Report".
    t.Method("Report", &ProgressProbe::Report).Method("Success", &ProgressProbe::Success);
  }
};
REGISTER_COMPONENT(ProgressProbe)

class SceneLoadTest : public SceneContentTest {
 protected:
  // The static lists outlive a test, so they are emptied here. Preload is left for each test to
  // write, which is why Start is not called yet.
  SceneLoadTest() {
    ProgressProbe::reports.clear();
    ProgressProbe::successes.clear();
    WriteScene("Main");
  }
  // Splices `fields` into the loader's JSON. The text must hold at least one field and no trailing
  // comma, because a comma follows it. The events target "Preload", the object that WriteScene
  // names after the scene.
  void WriteLoader(const std::string& fields) const {
    WriteScene("Preload", R"({ "type": "ProgressProbe" }, { "type": "Korvan::SceneAutoLoad", )" + fields +
                              R"(, "onLoadingProgress": [ { "target": "Preload", "call": "ProgressProbe.Report" } ],
                                   "onLoadSuccess": [ { "target": "Preload", "call": "ProgressProbe.Success" } ] })");
  }
  // The real time at which the scene became `name`, stepping at most `seconds`.
  double TimeOfScene(const std::string& name, double seconds) {
    while (Scene() != name && engine->time().realtimeSinceStartup() < seconds) engine->Step();
    // -1 marks a timeout and lies outside the ranges the callers check, so a scene that does not
    // arrive fails the test.
    return Scene() == name ? engine->time().realtimeSinceStartup() : -1;
  }
};

}  // namespace

TEST_F(SceneLoadTest, AHeldLoadActivatesAtTheMinimumTimeWithProgressFromZeroToOne) {
  WriteLoader(R"("sceneNameToLoad": "Main", "setActiveAfterLoad": true)");
  Start();
  double switched = TimeOfScene("Main", 10);
  EXPECT_NEAR(switched, 0.15 + 6.0, 0.05) << "the default minimum of 6 s after the 0.15 s delay";
  ASSERT_FALSE(ProgressProbe::reports.empty());
  EXPECT_LT(ProgressProbe::reports.front(), 0.01f);
  EXPECT_NEAR(ProgressProbe::reports.back(), 1.0f, 0.01f);
  // Progress may stand still between frames but must not go back.
  EXPECT_TRUE(std::is_sorted(ProgressProbe::reports.begin(), ProgressProbe::reports.end()));
  ASSERT_EQ(ProgressProbe::successes.size(), 1u) << "one frame between allowing and activating";
  EXPECT_EQ(log.Count("", LogLevel::Error), 0) << log.Joined();
}

TEST_F(SceneLoadTest, SkippingTheMinimumActivatesOnTheFirstReadyFrame) {
  WriteLoader(R"("sceneNameToLoad": "Main", "setActiveAfterLoad": true, "skipMinLoadingTime": true)");
  Start();
  // With no minimum time to wait for, the 0.15 s delay and two frames are all that remains.
  EXPECT_NEAR(TimeOfScene("Main", 2), 0.15 + 2 * Engine::kVirtualFrame, 0.02);
  EXPECT_EQ(ProgressProbe::successes.size(), 1u);
}

TEST_F(SceneLoadTest, WithoutHoldingTheSceneSwitchesOnceTheDelayIsOver) {
  WriteLoader(R"("sceneNameToLoad": "Main", "delayLoadingTime": 1)");
  Start();
  // The authored delay of 1 s comes on top of the fixed 0.15 s.
  EXPECT_NEAR(TimeOfScene("Main", 3), 1.15, 0.02);
  EXPECT_TRUE(ProgressProbe::reports.empty()) << "progress is reported only for a held load";
}

TEST_F(SceneLoadTest, ATargetAlreadyLoadedIsNotLoadedAgainUnlessReloadIsAllowed) {
  WriteLoader(R"("sceneNameToLoad": "Preload")");
  Start();
  // A scene gets a new handle when it is loaded, so comparing handles tells a reload from a scene
  // that stayed, which the name cannot.
  int handle = engine->world().activeScene().handle;
  engine->StepSeconds(1);
  EXPECT_EQ(engine->world().activeScene().handle, handle);
  EXPECT_TRUE(FindObjectOfType<Korvan::SceneAutoLoad>()->isLoaded);

  // The rewritten file takes effect when the test loads Preload itself. The 5 s delay leaves time
  // to note the new handle before the loader acts at about 5.15 s, inside the 5.2 s stepped below.
  WriteLoader(R"("sceneNameToLoad": "Preload", "allowReload": true, "delayLoadingTime": 5)");
  engine->world().LoadScene("Preload");
  engine->Step();
  handle = engine->world().activeScene().handle;
  engine->StepSeconds(5.2);
  EXPECT_GT(engine->world().activeScene().handle, handle) << "unloaded and loaded again";
  EXPECT_EQ(Scene(), "Preload");
}

TEST_F(SceneLoadTest, AMissingTargetSceneIsOneErrorAndTheCurrentSceneStays) {
  // Menu is accepted as a scene name, unlike Credits in the next test, but this content folder has
  // no file for it.
  WriteLoader(R"("sceneNameToLoad": "Menu")");
  Start();
  engine->StepSeconds(1);
  EXPECT_EQ(Scene(), "Preload");
  EXPECT_NE(FindObjectOfType<Korvan::SceneAutoLoad>(), nullptr);
  EXPECT_EQ(log.Count("", LogLevel::Error), 1) << log.Joined();
  EXPECT_EQ(log.Count("Cannot load scene 'Menu': no file Scenes/Menu.json", LogLevel::Error), 1);
}

TEST_F(SceneLoadTest, AnUnknownSceneNameIsAnAuthoringError) {
  WriteLoader(R"("sceneNameToLoad": "Credits")");
  Start();
  // Reported while the scene is being loaded, before any step, and the message names the field at
  // fault.
  EXPECT_EQ(log.Count("sceneNameToLoad", LogLevel::Error), 1) << log.Joined();
}

TEST_F(SceneLoadTest, InitLoadsTheGameSceneHalfASecondAfterItsSceneStarts) {
  WriteScene("Preload", R"({ "type": "Korvan::Init" })");
  Start();
  double switched = TimeOfScene("Main", 2);
  EXPECT_GT(switched, 0.5);
  // The upper bound allows three frames for the switch itself once the half second is over.
  EXPECT_LT(switched, 0.5 + 3 * Engine::kVirtualFrame);
}

TEST_F(SceneLoadTest, NeverSleepKeepsTheScreenAwake) {
  WriteScene("Preload", R"({ "type": "Korvan::NeverSleep" })");
  Start();
  // Loading the scene does not change the setting yet; the first step does.
  EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
  engine->Step();
  EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::NeverSleep);
}
