/*
 * Drives the no-internet notice, the retry panel and the connection probe against a small HTTP
 * server on this machine. A move reported to the probe or a press of Retry sends a request, and
 * its answer is handled while frames are stepped: success closes an open panel, failure opens one
 * or keeps the one there is. The simulated reachability decides whether a request gets out at all,
 * so the tests compare requests served, log lines and open panels.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "framework/startup/CheckConnection.hpp"
#include "framework/startup/ConnectionProbe.hpp"
#include "framework/app/GameMessages.hpp"
#include "framework/app/GameUtils.hpp"
#include "framework/app/InternetNotAvailable.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/content/Resources.hpp"
#include "platform/log/Log.hpp"
#include "platform/runtime/GameObject.hpp"
#include "platform/runtime/World.hpp"
#include "platform/sdk/Simulation.hpp"
#include "platform/services/PlatformServices.hpp"
#include "tests/support/TempDir.hpp"

using namespace std::chrono_literals;
using Korvan::CheckConnection;
using Korvan::ConnectionProbe;
using Korvan::InternetNotAvailable;

namespace {

// "button" and "load" name the two children, which is how the component's references are filled
// when the panel is built.
const char* kPanel = R"json({
  "name": "Check Connect",
  "components": [ { "type": "Korvan::CheckConnection", "button": "Retry", "load": "Load" } ],
  "children": [ { "name": "Retry", "components": [ { "type": "Button" } ] },
                { "name": "Load" } ] })json";

// Starts inactive, so showing the notice has to switch it on.
const char* kNotice = R"json({ "name": "No Internet", "active": false })json";

// An engine on a content folder holding the panel and the notice, with a probe server.
class ConnectivityTest : public ::testing::Test {
 protected:
  ConnectivityTest() {
    // The panel and notice are written before the engine is made on this folder.
    std::filesystem::create_directories(content.path() / "UI");
    std::ofstream(content.path() / "UI" / "Check Connect.json") << kPanel;
    std::ofstream(content.path() / "UI" / "No Internet.json") << kNotice;
    EngineSettings settings;
    settings.contentRoot = content.path();
    engine = MakePlatformEngine(settings);
    engine->world().SetSceneLoader([](World&, const std::string&) { return true; });
    engine->LoadFirstScene("First");

    server.Get("/ok", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      res.set_content("", "text/plain");
    });
    // The system picks a free port, so the probe's address can be put together only after this
    // call.
    port = server.bind_to_any_port("127.0.0.1");
    // listen_after_bind() blocks until the server is stopped, so it gets its own thread; the wait
    // below keeps a test from probing before the server answers.
    serving = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(1ms);
    ConnectionProbe::Instance()->probeUrl = "http://127.0.0.1:" + std::to_string(port) + "/ok";
  }
  ~ConnectivityTest() override {
    // The engine goes first, while the server can still answer it. stop() then ends the blocking
    // listen, without which join() would wait for ever.
    engine.reset();
    server.stop();
    serving.join();
  }

  // Steps frames until `done` holds; a headless frame waits for the answers in flight, so a
  // few frames are plenty.
  template <typename F>
  bool StepUntil(F done) {
    // Gives up after 60 frames, so a condition that never comes true fails the test instead of
    // hanging it.
    for (int i = 0; i < 60 && !done(); ++i) engine->Step();
    return done();
  }

  CheckConnection* OpenPanel() {
    GameObject* panel = Instantiate(Resources::Load<Template>(ConnectionProbe::kPanelPath));
    engine->Step();  // Start
    return panel->GetComponent<CheckConnection>();
  }

  // Members are destroyed in reverse order, so the folder outlasts the engine that reads from it.
  TempDir content;
  std::unique_ptr<Engine> engine;
  httplib::Server server;
  std::thread serving;
  int port = 0;
  // Atomic because the handler adds to it on the server's thread while the test reads it on its
  // own.
  std::atomic<int> hits{0};
  LogCapture log;
};

TEST_F(ConnectivityTest, TheNoticeAnnouncesOnlyRealChanges) {
  auto* notice = InternetNotAvailable::Instance();
  notice->noticeTemplate = Resources::Load<Template>("UI/No Internet");
  std::vector<bool> heard;
  auto subscription = Korvan::GameUtils::AsObservable<Korvan::GameMessages::InternetMessage>()
                          .Subscribe([&](const auto& m) { heard.push_back(m.isConnected); });

  notice->HideLoading();
  EXPECT_TRUE(heard.empty()) << "hiding before any showing does nothing";
  EXPECT_FALSE(notice->obj);

  notice->ShowLoading();
  // The second call changes nothing on screen and sends no message: two shows and two hides are
  // heard as one false and one true.
  notice->ShowLoading();
  ASSERT_TRUE(notice->obj);
  EXPECT_TRUE(notice->obj->activeSelf());
  EXPECT_EQ(heard, std::vector<bool>{false});
  notice->HideLoading();
  notice->HideLoading();
  EXPECT_FALSE(notice->obj->activeSelf());
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));

  // Kept as a plain address for comparing later; a new overlay made after the scene load would
  // differ from it.
  GameObject* overlay = notice->obj.get();
  engine->world().LoadScene("Next");
  engine->Step();
  notice->ShowLoading();
  EXPECT_EQ(notice->obj.get(), overlay) << "the overlay is made once and survives scene loads";
  subscription.Dispose();
}

TEST_F(ConnectivityTest, WithoutATemplateTheNoticeDoesNothingAndSaysSoOnce) {
  auto* notice = InternetNotAvailable::Instance();
  int heard = 0;
  auto subscription = Korvan::GameUtils::AsObservable<Korvan::GameMessages::InternetMessage>()
                          .Subscribe([&](const auto&) { ++heard; });
  notice->ShowLoading();
  notice->ShowLoading();
  notice->HideLoading();
  EXPECT_FALSE(notice->obj);
  EXPECT_EQ(heard, 0);
  // Three calls find no template, yet the warning is logged once.
  EXPECT_EQ(log.Count("InternetNotAvailable on '(singleton) Korvan::InternetNotAvailable': no "
                      "noticeTemplate, the no-internet notice cannot be shown",
                      LogLevel::Warning),
            1)
      << log.Joined();
  subscription.Dispose();
}

TEST_F(ConnectivityTest, ARetryWhileOffStaysThenOneRetryWithTheNetworkBackCloses) {
  CheckConnection* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  // Turns false when the object is destroyed, so the test can ask about the panel after it closes,
  // when the plain pointer must no longer be used.
  Ref<GameObject> object(&panel->gameObject());
  GameObject& load = *panel->load;
  EXPECT_FALSE(load.activeSelf()) << "hidden when the panel starts";

  // With the network off the request never reaches the server, which is why hits is still 0 after
  // the failure.
  engine->reachability().SetReachable(false);
  ASSERT_TRUE(panel->button->Click());
  EXPECT_TRUE(panel->checking);
  EXPECT_TRUE(load.activeSelf());
  ASSERT_TRUE(StepUntil([&] { return !panel->checking; }));
  EXPECT_TRUE(object) << "a failed probe keeps the panel";
  EXPECT_FALSE(load.activeSelf());
  EXPECT_EQ(log.Count("CheckConnection: still no connection (network unreachable)",
                      LogLevel::Warning),
            1)
      << log.Joined();
  EXPECT_EQ(hits, 0);

  engine->reachability().SetReachable(true);
  // The failed probe has to leave the button usable and the checking state cleared, or this press
  // would start nothing.
  ASSERT_TRUE(panel->button->Click());
  EXPECT_TRUE(StepUntil([&] { return !object; })) << "one retry with the network back closes it";
  EXPECT_EQ(hits, 1);
}

TEST_F(ConnectivityTest, PressingRetryWhileAProbeRunsSendsNoSecondProbe) {
  CheckConnection* panel = OpenPanel();
  Ref<GameObject> object(&panel->gameObject());
  // The answer is delivered when the frame drains its queue: until then the probe runs.
  panel->button->Click();
  panel->button->Click();
  panel->button->Click();
  EXPECT_TRUE(StepUntil([&] { return !object; }));
  // All three presses come before the first frame is stepped, so two of them meet a probe in
  // flight: three presses, one request.
  EXPECT_EQ(hits, 1);
}

TEST_F(ConnectivityTest, AFailedProbeBeforeAMoveOpensThePanel) {
  struct Case {
    bool reachable;
    int panels;
  };
  for (Case c : {Case{true, 0}, Case{false, 1}}) {
    SCOPED_TRACE(c.reachable);
    log.Clear();
    engine->reachability().SetReachable(c.reachable);
    ConnectionProbe::Instance()->CheckAndReport();
    engine->StepFrames(2);
    StepUntil([&] { return log.Has("lost connection") || hits > 0; });
    // Leaves time for a panel to appear, so that a count of 0 means none was opened and not that
    // it was still to come.
    engine->StepFrames(2);
    EXPECT_EQ(log.Count("checking connection....", LogLevel::Info), 1);
    EXPECT_EQ(log.Count("lost connection", LogLevel::Info), c.panels);
    EXPECT_EQ(static_cast<int>(FindObjectsOfType<CheckConnection>().size()), c.panels);
  }
}

TEST_F(ConnectivityTest, FastMovesShareOneProbeAndKeepOnePanel) {
  for (bool reachable : {true, false}) {
    SCOPED_TRACE(reachable);
    log.Clear();
    // Set back for each pass, as the expected totals below are for one pass alone.
    hits = 0;
    engine->reachability().SetReachable(reachable);
    // Three moves within one frame, then two more after each failure.
    for (int i = 0; i < 3; ++i) ConnectionProbe::Instance()->CheckAndReport();
    EXPECT_TRUE(StepUntil([&] { return log.Has("lost connection") || hits > 0; }));
    for (int round = 0; round < 2; ++round) {
      ConnectionProbe::Instance()->CheckAndReport();
      // Three frames let each move's answer arrive before the next move, so these two moves do not
      // share a probe.
      engine->StepFrames(3);
    }
    // The line is logged for each move, even one that joins a running probe: 3 + 2 = 5.
    EXPECT_EQ(log.Count("checking connection....", LogLevel::Info), 5);
    // The three moves in one frame share a single request and the two later ones send their own: 1
    // + 2 = 3.
    EXPECT_EQ(hits, reachable ? 3 : 0) << "one probe in flight at a time";
    // Failures follow the probes and not the moves, so five moves log three of them, and all three
    // end in the same single panel.
    EXPECT_EQ(log.Count("lost connection", LogLevel::Info), reachable ? 0 : 3);
    EXPECT_EQ(static_cast<int>(FindObjectsOfType<CheckConnection>().size()), reachable ? 0 : 1)
        << "a failure while the panel is open keeps that panel";
  }
}

TEST_F(ConnectivityTest, APanelWithoutARetryButtonSaysSo) {
  // Built by hand instead of from the template, so nothing fills the button reference; the error
  // is there after the first frame.
  GameObject::Create("Bare Panel")->AddComponent<CheckConnection>();
  engine->Step();
  EXPECT_EQ(log.Count("CheckConnection on 'Bare Panel': no retry button, the panel cannot close",
                      LogLevel::Error),
            1)
      << log.Joined();
}

TEST_F(ConnectivityTest, TheSimulationFileNamesTheProbeAddress) {
  EXPECT_EQ(ConnectionProbe::Instance()->Address(), ConnectionProbe::Instance()->probeUrl);
  // An address set in the simulation wins over the probe's own probeUrl. Only Address() is asked,
  // so nothing is sent to it.
  engine->services().Get<Simulation>().network.probeUrl = "http://127.0.0.1:1/elsewhere";
  EXPECT_EQ(ConnectionProbe::Instance()->Address(), "http://127.0.0.1:1/elsewhere");
}

}  // namespace
