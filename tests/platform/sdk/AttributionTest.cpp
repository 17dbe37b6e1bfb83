/*
 * Runs the attribution service against simulated conversion data and checks what reaches the
 * receiver, the events file and the log. The engine is made first, then the service is initialised
 * with a key, an app id and an optional receiver, and then started; the receiver hears of the
 * result in a later frame. Events are read back from the data folder as one JSON value per line.
 */
#include "platform/sdk/Attribution.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/runtime/GameObject.hpp"
#include "platform/runtime/World.hpp"
#include "platform/sdk/Simulation.hpp"
#include "platform/services/PlatformServices.hpp"
#include "tests/support/TempDir.hpp"

namespace {

// Writes each callback down as a word and its text, so one comparison checks both which callback
// ran and what it was given.
class Listener : public Component, public AttributionReceiver {
 public:
  std::vector<std::string> calls;
  void onConversionDataSuccess(const std::string& d) override { calls.push_back("success " + d); }
  void onConversionDataFail(const std::string& e) override { calls.push_back("fail " + e); }
  void onAppOpenAttribution(const std::string& d) override { calls.push_back("open " + d); }
  void onAppOpenAttributionFailure(const std::string& e) override {
    calls.push_back("open fail " + e);
  }
};

class AttributionTest : public ::testing::Test {
 protected:
  // Without the data folder the engine gets default settings, and the folder in `data` still
  // exists, so a test can show that nothing was written there.
  std::unique_ptr<Engine> MakeEngine(bool withDataDir) {
    EngineSettings settings;
    if (withDataDir) settings.dataDir = data.path();
    return MakePlatformEngine(settings);
  }

  // Reads the file afresh on each call. A missing file gives an empty list, and a line that is not
  // valid JSON throws, which fails the test.
  std::vector<nlohmann::json> Events() const {
    std::vector<nlohmann::json> events;
    std::ifstream in(data.path() / Attribution::kEventsFile);
    for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
    return events;
  }

  TempDir data;
  LogCapture log;
};

TEST_F(AttributionTest, ConversionDataArrivesInALaterFrameAsSuccessOrError) {
  struct Case {
    nlohmann::json data;
    std::string call;
  };
  // The type of the simulated data chooses the outcome: an object is delivered as success, in
  // compact JSON text, and a plain string as a failure with that string as its reason.
  for (const Case& c : {Case{{{"af_status", "Organic"}}, R"(success {"af_status":"Organic"})"},
                        Case{"no network", "fail no network"}}) {
    auto engine = MakeEngine(false);
    // The data is set before the start, so that it is in place whenever the service reads it.
    engine->services().Get<Simulation>().attribution.conversionData = c.data;
    auto* listener = GameObject::Create("Receiver")->AddComponent<Listener>();
    Attribution& sdk = Attribution::Instance();
    sdk.InitSDK("dev-key", "id123", listener);
    sdk.StartSDK();
    EXPECT_TRUE(listener->calls.empty()) << "never inside the start";
    engine->Step();
    EXPECT_EQ(listener->calls, std::vector<std::string>{c.call});
  }
}

TEST_F(AttributionTest, AReceiverGoneBeforeDeliveryMissesIt) {
  auto engine = MakeEngine(false);
  auto* object = GameObject::Create("Receiver");
  // The Ref turns false once its component is destroyed, which lets the test confirm that the
  // receiver is gone before any frame runs.
  Ref<Listener> listener(object->AddComponent<Listener>());
  Attribution::Instance().InitSDK("dev-key", "", listener.get());
  Attribution::Instance().StartSDK();
  Destroy(object);
  ASSERT_FALSE(listener);
  // Delivery takes one step when the receiver is alive, so two steps leave time for a late call.
  // The empty log shows that the loss is silent.
  engine->StepFrames(2);
  EXPECT_TRUE(log.Lines().empty()) << log.Joined();
}

TEST_F(AttributionTest, WithoutADevKeyAttributionIsOffWithAWarning) {
  auto engine = MakeEngine(false);
  auto* listener = GameObject::Create("Receiver")->AddComponent<Listener>();
  Attribution::Instance().InitSDK("", "id123", listener);
  Attribution::Instance().StartSDK();
  engine->Step();
  // Initialising and starting are still allowed to be called without a key; the service just stays
  // off and leaves a warning, not an error.
  EXPECT_FALSE(Attribution::Instance().Started());
  EXPECT_TRUE(listener->calls.empty());
  EXPECT_EQ(log.Count("[Attribution] no developer key: attribution is off", LogLevel::Warning), 1);
  EXPECT_EQ(log.Count("", LogLevel::Error), 0);
}

TEST_F(AttributionTest, EventsAreJsonLinesInTheDataFolderAndTheKeyIsNeverLogged) {
  auto engine = MakeEngine(true);
  Attribution& sdk = Attribution::Instance();
  // Debug output is switched on so that the check for the key at the end covers the more talkative
  // log as well.
  sdk.SetIsDebug(true);
  sdk.SetHost("", Attribution::kStandardHost);
  sdk.InitSDK("s3cr3t-dev-key", "id123", nullptr);
  sdk.StartSDK();
  sdk.SendEvent("af_inters_displayed", {{"placement", "level_end"}});
  sdk.SendEvent("af_rewarded_displayed", {});
  auto events = Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["event"], "af_inters_displayed");
  EXPECT_EQ(events[0]["values"], (nlohmann::json{{"placement", "level_end"}}));
  EXPECT_TRUE(events[0]["time"].is_number());
  // An event without values is still written with an empty object, so a reader can treat `values`
  // as an object in every line.
  EXPECT_EQ(events[1]["values"], nlohmann::json::object());
  EXPECT_TRUE(log.Has("[Attribution] started for app id 'id123'")) << log.Joined();
  EXPECT_FALSE(log.Has("s3cr3t")) << log.Joined();
}

TEST_F(AttributionTest, WithoutADataFolderEventsWriteNothing) {
  auto engine = MakeEngine(false);
  // The event is sent without initialising or starting the service, and neither that nor the
  // absent folder may add a line to the log.
  Attribution::Instance().SendEvent("af_inters_displayed", {});
  EXPECT_FALSE(std::filesystem::exists(data.path() / Attribution::kEventsFile));
  EXPECT_TRUE(log.Lines().empty()) << log.Joined();
}

TEST_F(AttributionTest, CallbackTextThatIsNotAnObjectGivesAnEmptyDictionaryAndOneError) {
  EXPECT_EQ(Attribution::CallbackStringToDictionary(R"({"a":1})").at("a"), 1);
  // The text is a cut-off array, so it fails to parse. The caller gets an empty dictionary instead
  // of an exception, and the error quotes the text.
  EXPECT_TRUE(Attribution::CallbackStringToDictionary("[1").empty());
  EXPECT_EQ(log.Count("[Attribution] callback data is not a JSON object: [1", LogLevel::Error), 1);
}

}  // namespace
