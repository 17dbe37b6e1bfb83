/*
 * Runs the simulated Firebase services inside a real engine and checks the dependency answer, the
 * fetch and activate cycle, and the state file that carries values from one start to the next. A
 * test describes the server's behaviour as JSON, starts an engine on it, then steps frames so that
 * the callbacks can run. Calling Start again on the same temporary folder plays the part of
 * restarting the game, because the state file stays there while the engine is replaced.
 */
#include "platform/sdk/FirebaseRemoteConfig.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/sdk/Simulation.hpp"
#include "platform/services/PlatformServices.hpp"
#include "tests/support/TempDir.hpp"

using namespace Firebase;

namespace {

const std::string kKey = "android_data_level_9";

class RemoteConfigTest : public ::testing::Test {
 protected:
  TempDir data;
  std::unique_ptr<Engine> engine;

  void Start(const std::string& simulation) {
    // The old engine is destroyed before the new one is made, so the two never exist together. The
    // data folder is not emptied, which is what lets a second Start see values saved under the
    // first.
    engine.reset();
    EngineSettings settings;
    settings.dataDir = data.path();
    engine = MakePlatformEngine(settings);
    engine->services().Get<Simulation>() = ParseSimulation(simulation, "sim.json");
  }
  // Defaults, fetch, activate, as the game does; the fetch's status, or nothing if it never ended.
  std::optional<FetchStatus> FetchAndActivate(double seconds = 3) {
    std::optional<FetchStatus> status;
    auto& config = RemoteConfig::DefaultInstance();
    // Each step begins in the callback of the one before. Activation follows whatever status the
    // fetch ends with, so a failed fetch also goes through ActivateAsync. The callbacks write to
    // locals of this method, so a fetch must end within the given seconds or not at all.
    config.SetDefaultsAsync({{kKey, ""}}, [&] {
      config.FetchAsync(0, [&](FetchStatus s) {
        status = s;
        config.ActivateAsync([](bool) {});
      });
    });
    engine->StepSeconds(seconds);
    return status;
  }
  std::string Value() { return RemoteConfig::DefaultInstance().GetValue(kKey).StringValue(); }
};

}  // namespace

TEST_F(RemoteConfigTest, TheDependencyCheckAnswersOffTheMainThreadAtASetFrame) {
  Start(R"({"firebase": {"dependencies": "UnavailableMissing"}})");
  std::atomic<bool> done{false};
  std::thread::id answeredOn;
  DependencyStatus status = DependencyStatus::Available;
  bool postedLanded = false;
  FirebaseApp::CheckAndFixDependenciesAsync([&](DependencyStatus s) {
    status = s;
    answeredOn = std::this_thread::get_id();
    // Set last, after the status and the thread id. The atomic store makes those plain variables
    // visible to the test thread once it reads true.
    done = true;
    engine->mainThread()->Post([&] { postedLanded = true; });
  });
  EXPECT_FALSE(done) << "the answer waits for a frame";
  // One step is enough for the answer although it comes from another thread. The task it posts to
  // the main thread is not run in this same step, only in the next.
  engine->Step();
  ASSERT_TRUE(done) << "and never for a thread's timing";
  EXPECT_FALSE(postedLanded);
  engine->Step();
  EXPECT_TRUE(postedLanded) << "what the continuation hands to the main thread lands a frame later";
  EXPECT_EQ(DependencyStatusName(status), "UnavailableMissing");
  EXPECT_NE(answeredOn, std::this_thread::get_id());
}

TEST_F(RemoteConfigTest, AFetchedValueIsActivatedAndKeptForTheNextStart) {
  // The config value is itself JSON text, so its quotes are escaped here and come back unescaped
  // from Value(). Before the fetch neither a default nor a remote value exists for the key, hence
  // the Static source.
  Start(R"({"firebase": {"fetchSeconds": 0.5, "remoteConfig": {"android_data_level_9": "{\"levelIndex\":[3,1]}"}}})");
  EXPECT_EQ(Value(), "");
  EXPECT_EQ(RemoteConfig::DefaultInstance().GetValue(kKey).source, ValueSource::Static);
  EXPECT_EQ(FetchAndActivate(), FetchStatus::Success);
  EXPECT_EQ(Value(), R"({"levelIndex":[3,1]})");
  EXPECT_EQ(RemoteConfig::DefaultInstance().GetValue(kKey).source, ValueSource::Remote);

  Start(R"({"firebase": {"fetch": "failure"}})");
  EXPECT_EQ(FetchAndActivate(), FetchStatus::Failure);
  EXPECT_EQ(Value(), R"({"levelIndex":[3,1]})") << "a failed fetch keeps what was last activated";
}

TEST_F(RemoteConfigTest, ThrottledPendingAndOffline) {
  Start(R"({"firebase": {"fetch": "throttled"}})");
  EXPECT_EQ(FetchAndActivate(), FetchStatus::Throttled);
  // No fetch has succeeded in this folder, so the value set through SetDefaultsAsync is the one in
  // force.
  EXPECT_EQ(RemoteConfig::DefaultInstance().GetValue(kKey).source, ValueSource::Default);
  Start(R"({"firebase": {"fetch": "pending"}})");
  EXPECT_EQ(FetchAndActivate(5), std::nullopt) << "a pending fetch never ends";
  Start(R"({"network": {"reachable": false}, "firebase": {"remoteConfig": {"k": "v"}}})");
  engine->reachability().SetReachable(false);
  EXPECT_EQ(FetchAndActivate(), FetchStatus::Failure);
}

TEST_F(RemoteConfigTest, ACacheExpirationSkipsTheServerWhileFresh) {
  Start(R"({"firebase": {"remoteConfig": {"android_data_level_9": "first"}}})");
  EXPECT_EQ(FetchAndActivate(), FetchStatus::Success);
  Start(R"({"firebase": {"remoteConfig": {"android_data_level_9": "second"}}})");
  std::optional<FetchStatus> status;
  auto& config = RemoteConfig::DefaultInstance();
  // The first engine's successful fetch was moments ago, well under 3600 seconds. The call
  // therefore reports success without taking the server's new value, and activating afterwards
  // leaves "first" in place.
  config.FetchAsync(3600, [&](FetchStatus s) {
    status = s;
    config.ActivateAsync([](bool) {});
  });
  engine->StepSeconds(1);
  EXPECT_EQ(status, FetchStatus::Success);
  EXPECT_EQ(Value(), "first") << "the hour-old fetch is fresh enough";
  EXPECT_EQ(FetchAndActivate(), FetchStatus::Success);
  EXPECT_EQ(Value(), "second") << "an expiration of zero always asks";
}

TEST_F(RemoteConfigTest, AStateFileThatIsDamagedOrIllTypedIsMovedAsideAndAFreshOneStarts) {
  // Three texts are valid JSON with a field of the wrong type, one is cut short, and the last
  // nests 100000 arrays deep, a strain on code that recurses once per level.
  for (const std::string& text :
       {std::string(R"({"activated": {}, "fetched": {}, "fetchedPending": "yes"})"),
        std::string(R"({"activated": {}, "fetched": {}, "lastSuccessfulFetch": "today"})"),
        std::string(R"({"activated": {"k": 1}, "fetched": {}})"), std::string("[1, 2"),
        std::string(100000, '[')}) {
    std::filesystem::path file = data.path() / "files" / RemoteConfig::kStateFile;
    std::filesystem::create_directories(file.parent_path());
    // Replaces the good state file that the previous round left behind, so every round starts from
    // a damaged one.
    std::ofstream(file) << text;
    LogCapture log;
    Start(R"({"firebase": {"remoteConfig": {"android_data_level_9": "fresh"}}})");
    RemoteConfig::DefaultInstance();  // reads the state file
    EXPECT_EQ(log.Count("firebase-remote-config.json", LogLevel::Error), 1) << log.Joined();
    EXPECT_TRUE(log.Has("moved it to 'firebase-remote-config.json.corrupt'")) << log.Joined();
    // The message must not quote the whole damaged text, which in the last case is 100000
    // characters long.
    for (const LogLine& line : log.Lines()) EXPECT_LT(line.text.size(), 400u) << line.text.substr(0, 400);
    ASSERT_TRUE(std::filesystem::exists(file.string() + ".corrupt"));
    EXPECT_EQ(FetchAndActivate(), FetchStatus::Success) << "the fetch goes on as on a first start";
    EXPECT_EQ(Value(), "fresh");
    std::ifstream rewritten(file);
    std::string saved((std::istreambuf_iterator<char>(rewritten)), {});
    EXPECT_NE(saved.find("fresh"), std::string::npos) << "a fresh state file is written";
  }
}
