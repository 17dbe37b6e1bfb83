// The game driver's pointer flag and level-order lookup, the loading screen, and the remote level
// order's fetch and cache.
#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "core/GameManager.hpp"
#include "core/LevelTable.hpp"
#include "core/Loading.hpp"
#include "core/PluginManager.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/sdk/FirebaseRemoteConfig.hpp"
#include "platform/sdk/Simulation.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "tests/core/LevelFixture.hpp"

namespace {

// Adds the remote fetch and the look at the cache file to the level-flow fixture. The tests set up
// a simulated server or a cache file first, then fetch, then ask the driver for the order.
class StartUpTest : public LevelFlowTest {
 protected:
  // Steps until `done` or about 10 s of frames; the dependency check answers from a thread.
  template <typename P>
  bool StepUntil(P done) {
    // The sleep gives the answering thread real time between steps. The condition is tested once
    // more after the loop, so a success in the last step still counts.
    for (int i = 0; i < 600 && !done(); ++i) {
      engine->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  // The flag is cleared first, so that the wait ends on this fetch and not on an earlier one. A
  // failed assertion leaves only this helper; the calling test goes on.
  void Fetch(Simulation::Firebase firebase) {
    engine->services().Get<Simulation>().firebase = std::move(firebase);
    GameManager::SetfetchedValue(false);
    PluginManager::InitFirebase();
    ASSERT_TRUE(StepUntil([] { return GameManager::fetchedValue(); }));
  }

  // Empty when the file does not exist, which is how a test sees that a broken cache has been
  // moved away.
  std::optional<std::string> Cache() const {
    return engine->files().ReadAllText(GameManager::kLevelSortFile);
  }

  static constexpr const char* kOrder = R"({"levelIndex":[3,1],"changeNumber":7})";
};

TEST_F(StartUpTest, AFetchedOrderIsUsedAndCachedAndAFailedFetchFallsBackToTheCache) {
  LogCapture log;
  Simulation::Firebase server;
  server.remoteConfig[PluginManager::RemoteKey()] = kOrder;
  Fetch(server);
  EXPECT_TRUE(log.Has("################ Init firebase success ##################"));
  EXPECT_TRUE(log.Has(std::string("Get Remote Value") + kOrder));
  EXPECT_EQ(Cache(), kOrder);
  EXPECT_EQ(GameManager::Instance()->GetDataLevel(), kOrder);

  // A later start that cannot fetch, on a device that never activated a value.
  engine->files().Delete(Firebase::RemoteConfig::kStateFile);
  // With the stored remote state deleted, the new start has only the cache file left. The empty
  // GetLevelRemote below shows that the order can come from nowhere else.
  Restart();
  Simulation::Firebase offline;
  offline.fetch = "failure";
  Fetch(offline);
  EXPECT_EQ(PluginManager::GetLevelRemote(), "");
  EXPECT_EQ(GameManager::Instance()->GetDataLevel(), kOrder) << "read from the cache";
}

TEST_F(StartUpTest, AnEmptyFetchedValueLeavesTheCache) {
  engine->files().WriteAllText(GameManager::kLevelSortFile, kOrder);
  // The default server holds no remote values: the fetch ends, but its empty result must not
  // overwrite the file.
  Fetch({});
  EXPECT_EQ(Cache(), kOrder);
  EXPECT_EQ(GameManager::Instance()->GetDataLevel(), kOrder);
}

TEST_F(StartUpTest, ANonEmptyRemoteValueIsUsedWithoutReadingTheCache) {
  Simulation::Firebase server;
  server.remoteConfig[PluginManager::RemoteKey()] = kOrder;
  Fetch(server);
  // Written after the fetch, which would have replaced it. If GetDataLevel read this text, the
  // file would be moved aside as in the broken cache test, so finding it unchanged shows that it
  // was left alone.
  engine->files().WriteAllText(GameManager::kLevelSortFile, "not an order");
  LogCapture log;
  EXPECT_EQ(GameManager::Instance()->GetDataLevel(), kOrder);
  EXPECT_EQ(Cache(), "not an order") << "the cache was not even looked at";
  EXPECT_EQ(log.Count("", LogLevel::Error), 0) << log.Joined();
}

TEST_F(StartUpTest, ARemoteOrderThatDoesNotParseIsNotCachedAndNeverLoggedWhole) {
  engine->files().WriteAllText(GameManager::kLevelSortFile, kOrder);  // from an earlier start
  // Balanced brackets, but 80000 arrays deep, which could exhaust the stack of a parser that
  // recurses for each level.
  const std::string deep = R"({"levelIndex":[)" + std::string(80000, '[') + std::string(80000, ']') + "]}";
  const std::string huge = R"({"levelIndex":[)" + std::string(10 << 20, '7');  // 10 MB, cut short
  for (const std::string& bad : {deep, huge}) {
    Restart();
    Simulation::Firebase server;
    server.remoteConfig[PluginManager::RemoteKey()] = bad;
    LogCapture log;
    Fetch(server);
    EXPECT_EQ(Cache(), kOrder) << "a value that does not parse must not outlive this start";
    // The cached order does not stand in for the bad value during this start; the caller gets text
    // that fails to parse and has to cope with it.
    EXPECT_FALSE(LevelTable::LevelData::Parse(GameManager::Instance()->GetDataLevel()));
    size_t longest = 0;
    for (const LogLine& line : log.Lines()) longest = std::max(longest, line.text.size());
    EXPECT_LT(longest, 300u);
  }
}

TEST_F(StartUpTest, ALevelOrderCacheThatDoesNotParseIsMovedAside) {
  // Unclosed arrays. The fetch below brings no remote value, so GetDataLevel has to turn to this
  // file.
  engine->files().WriteAllText(GameManager::kLevelSortFile, "[[[");
  Fetch({});
  LogCapture log;
  EXPECT_EQ(GameManager::Instance()->GetDataLevel(), "");
  EXPECT_TRUE(log.Has("Data file 'LevelSort.txt'")) << log.Joined();
  EXPECT_FALSE(Cache());
  // The broken text is kept under a second name, while the caller gets an empty order.
  EXPECT_TRUE(engine->files().Exists("LevelSort.txt.corrupt"));
}

TEST_F(StartUpTest, MissingDependenciesAreReportedAndTheStartGoesOn) {
  LogCapture log;
  Simulation::Firebase broken;
  broken.dependencies = "UnavailableMissing";
  // The wait inside Fetch is part of the test: the flag must be set even though the dependency
  // check failed, or the start would hang on it.
  Fetch(broken);
  EXPECT_TRUE(log.Has("Could not resolve all Firebase dependencies: UnavailableMissing"));
  EXPECT_EQ(GameManager::Instance()->GetDataLevel(), "");
}

namespace {
// What a mechanic, running after the driver, sees of the flag in a release frame.
class ReleaseWitness : public Behaviour {
 public:
  // One entry for each frame with a release, however many releases that frame held.
  std::vector<bool> seen;

 protected:
  void Update() override {
    if (Input::GetMouseButtonUp(0)) seen.push_back(GameManager::IsClickOnUi());
  }
};
}  // namespace

TEST_F(StartUpTest, APressThatBeginsOnTheUiCountsAsUiUntilTheRelease) {
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->SetLayer(GameManager::kUiLayer);
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<RectTransform>();
  GameObject* panel = GameObject::Create("Panel", &canvas->transform());
  panel->SetLayer(GameManager::kUiLayer);
  auto* rect = panel->AddComponent<RectTransform>();
  // The anchors with no extra size make the panel cover the left half of the canvas, so x = 100
  // lies on it and x = 900 beside it.
  rect->anchorMin = {0, 0};
  rect->anchorMax = {0.5f, 1};
  rect->sizeDelta = {0, 0};
  panel->AddComponent<Image>();
  GameManager::Instance();
  // Added after the driver, because it has to see the flag as the driver leaves it in the same
  // frame.
  auto* witness = GameObject::Create("Mechanic")->AddComponent<ReleaseWitness>();
  engine->StepFrames(1);

  InputState& input = engine->input();
  input.QueuePointerDown({100, 900});
  engine->StepFrames(1);
  EXPECT_TRUE(GameManager::IsClickOnUi());
  input.QueuePointerMove({900, 900});  // dragged off the panel
  engine->StepFrames(2);
  EXPECT_TRUE(GameManager::IsClickOnUi());
  input.QueuePointerUp();
  engine->StepFrames(1);
  // Already false once the frame is over, though the witness saw true during it: the flag is
  // dropped only after the mechanics have had their Update.
  EXPECT_FALSE(GameManager::IsClickOnUi());

  input.QueuePointerDown({900, 900});
  engine->StepFrames(1);
  EXPECT_FALSE(GameManager::IsClickOnUi()) << "off the UI";
  // This release ends the press beside the panel and falls into the same frame as the tap queued
  // next. The witness therefore adds one entry for the whole frame, and the tap on the panel makes
  // it true.
  input.QueuePointerUp();
  input.QueuePointerDown({100, 900});  // press and release in one frame
  input.QueuePointerUp();
  engine->StepFrames(1);
  EXPECT_FALSE(GameManager::IsClickOnUi());
  // The mechanics judge no release of a press that began on the UI, a one-frame tap included.
  EXPECT_EQ(witness->seen, (std::vector<bool>{true, true}));
}

TEST_F(StartUpTest, TheLoadingScreenRunsItsStepsOnTimeAndLastsAtLeastEightSeconds) {
  // The times are waits, each counted from the step before: 0.25, 1.75 and 1 give steps at 0.25, 2
  // and 3 s. They sum to 3, so the end is held back to 8 s; 4, 4 and 2 sum to 10, which is past
  // the minimum and becomes the end.
  struct Case {
    std::vector<float> times;
    std::vector<double> steps;
    double end;
  } cases[] = {{{0.25f, 1.75f, 1.0f}, {0.25, 2.0, 3.0}, 8.0}, {{4, 4, 2}, {4, 8, 10}, 10.0}};
  for (const Case& c : cases) {
    Restart();
    LogCapture log;
    GameObject* object = GameObject::Create("Loading");
    Loading* screen = object->AddComponent<Loading>();
    screen->sr = GameObject::Create("bar", &object->transform())->AddComponent<RectTransform>();
    std::vector<double> ran;
    double completed = -1;
    for (size_t i = 0; i < c.times.size(); ++i)
      screen->sequence.push_back([&] { ran.push_back(Time::realtimeSinceStartup()); });
    double start = Time::realtimeSinceStartup();
    screen->Invoke(c.times, [&] { completed = Time::realtimeSinceStartup(); });
    EXPECT_TRUE(log.Has("=== Step AOA ===") && log.Has("=== Step Ads ===")) << "both in the call's frame";
    engine->StepSeconds(c.end / 2);
    // The bar grows evenly over the whole duration, not step by step, so it is half full at half
    // of the end time in both cases.
    EXPECT_NEAR(screen->sr->sizeDelta.x, Loading::kBarWidth / 2, 3);
    EXPECT_FLOAT_EQ(screen->sr->sizeDelta.y, Loading::kBarHeight);
    engine->StepSeconds(c.end / 2 + 0.1);
    ASSERT_EQ(ran.size(), c.steps.size());
    for (size_t i = 0; i < ran.size(); ++i) EXPECT_NEAR(ran[i] - start, c.steps[i], 0.02);
    EXPECT_NEAR(completed - start, c.end, 0.02);
    EXPECT_FLOAT_EQ(screen->sr->sizeDelta.x, Loading::kBarWidth);
    // The steps are used up by the run; another Invoke would need a new sequence.
    EXPECT_TRUE(screen->sequence.empty());
  }
}

TEST_F(StartUpTest, AFetchThatHasNotEndedInFiveSecondsLetsTheStartGoOnWithTheCache) {
  // Gives the driver a loading screen to find. Without one the start does not go through the timed
  // steps, as the last test shows.
  Write("Loading.json", R"({ "name": "Loading", "components": [ { "type": "Loading", "sr": "bar" } ],
                             "children": [ { "name": "bar", "components": [ { "type": "RectTransform" } ] } ] })");
  Restart();
  // Differs from the remote order in its first level, 2 against 3, so the level that opens tells
  // which order was used.
  engine->files().WriteAllText(GameManager::kLevelSortFile, R"({"levelIndex":[2]})");
  Simulation::Firebase slow;
  slow.fetchSeconds = 9;
  slow.remoteConfig[PluginManager::RemoteKey()] = kOrder;
  engine->services().Get<Simulation>().firebase = slow;
  LogCapture log;
  GameManager::Instance();
  PluginManager::InitFirebase();
  // 4.9 s and then 5.1 s lie on either side of the 5 s limit, and the fetch would need 9 s.
  engine->StepSeconds(4.9);
  EXPECT_FALSE(log.Has("starting with the cached order"));
  engine->StepSeconds(0.2);
  EXPECT_TRUE(log.Has("The remote level order has not arrived within 5 s; starting with the cached order"));
  engine->StepSeconds(3.0);  // the level step runs 3 s after the wait
  ASSERT_NE(levels->CurrentLevel(), nullptr);
  EXPECT_EQ(levels->CurrentLevel()->gameObject().name(), "Level 2(Clone)");
  // About 8.1 s have passed, so the fetch is still running; its value reaches the file after the
  // level has opened.
  EXPECT_TRUE(StepUntil([&] { return Cache() == kOrder; })) << "the late value is kept for the next start";
}

TEST_F(StartUpTest, WithoutALoadingScreenTheStartRunsAtOnce) {
  LogCapture log;
  // No fetch runs in this test, so the flag is set by hand to keep the driver from waiting for
  // one.
  GameManager::SetfetchedValue(true);
  GameManager::Instance();
  engine->StepFrames(2);
  EXPECT_TRUE(log.Has("no loading screen ('Loading' is missing or has no Loading component)"));
  ASSERT_NE(levels->CurrentLevel(), nullptr);
  // The whole list is compared, so an extra, missing or reordered screen call fails the test.
  EXPECT_EQ(screens.calls, (std::vector<std::string>{"Init", "ShowMainUI", "InitTool", "Transition:0.500000",
                                                     "ShowTutorial"}));
}

}  // namespace
