/*
 * Fires events authored in JSON and checks which component methods they reach and with which
 * values. SetUp parses one shared template, instantiates it and looks up the objects the events
 * act on. Most tests then invoke an event and compare the recorded calls, the door's active state
 * and the captured error lines. The last test builds a small template per case instead, to pin the
 * exact message for each malformed call.
 */
#include <gmock/gmock.h>

#include "tests/platform/content/ContentFixture.hpp"

using ::testing::ElementsAre;

namespace {

// The three lists differ in what the event itself supplies: onWin passes nothing, onSelect a bool
// and onProgress a float. Entries without args in the last two take the event's value, while
// entries with args keep the authored one. Object "m" holds only a SpecialMarker, so "Marker.Bump"
// has to be found through the base type.
const char* kEvents = R"json({
  "name": "Events",
  "components": [ {
    "type": "Everything",
    "onWin": [ { "target": "r", "call": "Recorder.Ping" },
               { "target": "r", "call": "Recorder.Flag", "args": [true] },
               { "target": "r", "call": "Recorder.Count", "args": [3] },
               { "target": "r", "call": "Recorder.Speed", "args": [2] },
               { "target": "r", "call": "Recorder.Label", "args": ["hi"] },
               { "target": "r", "call": "Recorder.Fail" },
               { "target": "door", "call": "SetActive", "args": [false] },
               { "target": "m", "call": "Marker.Bump", "args": [] },
               { "target": "r", "call": "Recorder.Ping" } ],
    "onSelect": [ { "target": "r", "call": "Recorder.Flag" },
                  { "target": "door", "call": "SetActive" },
                  { "target": "r", "call": "Recorder.Flag", "args": [false] },
                  { "target": "r", "call": "Recorder.Count", "args": [1] } ],
    "onProgress": [ { "target": "r", "call": "Recorder.Speed" },
                    { "target": "r", "call": "Recorder.Speed", "args": [2] } ] } ],
  "children": [ { "name": "r", "components": [ { "type": "Recorder" } ] },
                { "name": "door" },
                { "name": "m", "components": [ { "type": "SpecialMarker" } ] } ] })json";

}  // namespace

class AuthoredEventTest : public ContentTest {
 protected:
  // The asserts come before the dereferences below; a fatal failure here also keeps the test body
  // from running. The looked-up pointers do not own their objects, so a test that destroys one
  // must not read it afterwards.
  void SetUp() override {
    auto loaded = Template::FromText(engine_.content(), kEvents, "Events.json");
    ASSERT_TRUE(loaded.asset) << loaded.error;
    ASSERT_THAT(Errors(), ElementsAre());
    root_ = Instantiate(*loaded.asset);
    everything_ = root_->GetComponent<Everything>();
    recorder_ = root_->transform().Find("r")->gameObject().GetComponent<Recorder>();
    door_ = &root_->transform().Find("door")->gameObject();
  }

  GameObject* root_ = nullptr;
  Everything* everything_ = nullptr;
  Recorder* recorder_ = nullptr;
  GameObject* door_ = nullptr;
};

TEST_F(AuthoredEventTest, CallsRunInOrderWithEachArgumentKindAndAFailureStopsOnlyItself) {
  everything_->onWin.Invoke();
  // Fail throws as the sixth of nine calls, yet the three after it still run: the door is switched
  // off, the marker goes from 0 to 1 and the second Ping is recorded. std::to_string prints a
  // float with six decimals, hence 2.000000.
  EXPECT_THAT(recorder_->calls, ElementsAre("Ping", "Flag(true)", "Count(3)", "Speed(2.000000)",
                                            "Label(hi)", "Ping"));
  EXPECT_FALSE(door_->activeSelf());
  // "Marker.Bump" reaches the SpecialMarker, which is a Marker.
  EXPECT_EQ(root_->transform().Find("m")->gameObject().GetComponent<Marker>()->value, 1);
  EXPECT_THAT(Errors(),
              ElementsAre("Exception in event call Recorder.Fail on 'r': broken on purpose"));
}

TEST_F(AuthoredEventTest, ASelectEventPassesItsValueToBoolCallsAuthoredWithoutArgs) {
  // With true, the first Flag and SetActive both receive true, but the second Flag still gets its
  // authored false and Count its authored 1.
  everything_->onSelect.Invoke(true);
  EXPECT_TRUE(door_->activeSelf());
  everything_->onSelect.Invoke(false);
  EXPECT_FALSE(door_->activeSelf());
  // The recorder is not cleared between the two invokes, so the list holds three rows for each.
  // SetActive acts on the door and leaves no row.
  EXPECT_THAT(recorder_->calls, ElementsAre("Flag(true)", "Flag(false)", "Count(1)", "Flag(false)",
                                            "Flag(false)", "Count(1)"));
}

TEST_F(AuthoredEventTest, AFloatEventPassesItsValueToFloatCallsAuthoredWithoutArgs) {
  everything_->onProgress.Invoke(0.5f);
  EXPECT_THAT(recorder_->calls, ElementsAre("Speed(0.500000)", "Speed(2.000000)"));
}

TEST_F(AuthoredEventTest, CallsOnADestroyedTargetAreSkipped) {
  // Without a Step in between, this covers a target destroyed in the same frame. The Fail call
  // would log an error if it still ran, so the empty error list at the end shows it was skipped.
  Destroy(recorder_);
  everything_->onWin.Invoke();
  EXPECT_FALSE(door_->activeSelf());
  Destroy(door_);
  // After this Step both events run again, now against targets destroyed before the current frame.
  engine_.Step();
  everything_->onSelect.Invoke(true);
  everything_->onWin.Invoke();
  EXPECT_THAT(Errors(), ElementsAre());
}

TEST_F(AuthoredEventTest, WrongCallsAreReportedAtLoadAndLeftOut) {
  // Holds one event call as JSON, the single error line it must cause, and whether the call
  // survives loading.
  struct Case {
    const char* call;
    std::string error;
    bool kept = false;  // an unknown member is reported but does not spoil the call
  };
  // The prefix is the source name followed by a JSON pointer to the first entry of onWin on the
  // first component. A case adds the member at fault, such as /args/0 for a wrong first argument.
  const std::string at = "E.json: /components/0/onWin/0";
  for (const Case& c : std::vector<Case>{
           {R"({ "target": "r", "call": "Recorder.Ping", "args": [1] })",
            at + "/args: expected no args, got 1 arguments"},
           {R"({ "target": "r", "call": "Recorder.Count", "args": [1, 2] })",
            at + "/args: expected one argument: an integer for Recorder.Count, got 2 arguments"},
           {R"({ "target": "r", "call": "Recorder.Count", "args": [1.5] })",
            at + "/args/0: expected an integer, got 1.5"},
           {R"({ "target": "r", "call": "Recorder.Label", "args": [7] })",
            at + "/args/0: expected a string, got a number"},
           {R"({ "target": "r", "call": "Recorder.Flag", "args": "yes" })",
            at + "/args: expected an array, got a string"},
           {R"({ "target": "r", "call": "SetActive" })",
            at + ": expected args holding a boolean for SetActive"},
           {R"({ "target": "nobody", "call": "SetActive", "args": [true] })",
            at + "/target: expected a path to an object, got \"nobody\": no object 'nobody' under "
                 "the root"},
           {R"({ "target": "door", "call": "Recorder.Ping" })",
            at + "/target: expected a path to an object with Recorder, got \"door\": it has no "
                 "Recorder"},
           {R"({ "target": "r", "call": "Ghost.Ping" })",
            at + "/call: expected a registered component type before the '.', got 'Ghost'"},
           {R"({ "target": "r", "call": "Ping" })",
            at + "/call: expected 'SetActive' or 'Type.Method', got 'Ping'"},
           {R"({ "call": "Recorder.Ping" })",
            at + ": expected a member 'target' in the event call"},
           {R"({ "target": "r", "call": "Recorder.Ping", "when": 1 })",
            at + "/when: expected a member of an event call (target, call, args), got 'when'",
            true},
       }) {
    // Errors() returns everything captured so far, so the lines of earlier cases have to go first.
    log_.Clear();
    std::string text =
        R"({ "components": [ { "type": "Everything", "onWin": [ )" + std::string(c.call) +
        R"( ] } ], "children": [ { "name": "r", "components": [ { "type": "Recorder" } ] },
                       { "name": "door" } ] })";
    auto loaded = Template::FromText(engine_.content(), text, "E.json");
    // A bad call does not fail the template: the asset still loads and only the call is dropped.
    ASSERT_TRUE(loaded.asset) << loaded.error;
    EXPECT_THAT(Errors(), ElementsAre(c.error)) << c.call;
    auto* copy = Instantiate(*loaded.asset)->GetComponent<Everything>();
    EXPECT_EQ(copy->onWin.calls().size(), c.kept ? 1u : 0u) << c.call;
  }
}
