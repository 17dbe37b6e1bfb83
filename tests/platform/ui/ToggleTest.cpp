/*
 * Checks a toggle in two settings: built in code, and read from a JSON template. In the first, the
 * fixture records what the listener hears, so the tests can tell a reported change from a silent
 * or refused one. In the second, the calls written in the JSON run on a click before the listeners
 * added in code, and both receive the new state. In both, the graphic is active only while the
 * toggle is on.
 */
#include <gmock/gmock.h>

#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Toggle.hpp"
#include "tests/platform/content/ContentFixture.hpp"
#include "tests/platform/ui/UiFixture.hpp"

using ::testing::ElementsAre;

class ToggleTest : public UiTest {
 protected:
  void SetUp() override {
    canvas = MakeCanvas("Canvas");
    toggle = Box("Sound", canvas, {0, 0}, {100, 100})->gameObject().AddComponent<Toggle>();
    check = &Box("Check", toggle, {0, 0}, {60, 60})->gameObject();
    toggle->graphic = check;
    toggle->onValueChanged.AddListener([this](bool on) { seen.push_back(on); });
  }
  Canvas* canvas = nullptr;
  Toggle* toggle = nullptr;
  GameObject* check = nullptr;
  std::vector<bool> seen;
};

TEST_F(ToggleTest, ListenersHearEachChangeWithTheNewState) {
  EXPECT_TRUE(toggle->isOn());
  toggle->SetIsOn(false);
  toggle->SetIsOn(false);  // no change, no report
  EXPECT_TRUE(toggle->Click());
  // The fresh toggle is on, so the first SetIsOn reports false, the repeated one reports nothing,
  // and the click flips the state back and reports true.
  EXPECT_THAT(seen, ElementsAre(false, true));
  EXPECT_TRUE(check->activeSelf());

  // State and graphic follow as usual; only the report is left out, so seen keeps its two entries.
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(check->activeSelf());
  EXPECT_THAT(seen, ElementsAre(false, true));
}

TEST_F(ToggleTest, AToggleThatCannotBeClickedKeepsItsState) {
  toggle->interactable = false;
  EXPECT_FALSE(toggle->Click());
  // The toggle's own flag is restored first, so the second refusal can only come from the group on
  // the canvas above it.
  toggle->interactable = true;
  canvas->gameObject().AddComponent<CanvasGroup>()->interactable = false;
  EXPECT_FALSE(toggle->Click());
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(seen.empty());
}

namespace {

// The graphic's path counts from the template's root, so the toggle on Music names its own child
// as Music/Check. The two authored calls give no argument; the toggle supplies its new state.
const char* kSettings = R"json({
  "name": "Settings", "layer": 5,
  "components": [ { "type": "Canvas", "sortingOrder": 3 } ],
  "children": [
    { "name": "Music", "layer": 5,
      "components": [
        { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
          "anchoredPosition": [40, -60], "sizeDelta": [200, 80] },
        { "type": "Image", "color": "#336699", "raycastTarget": true },
        { "type": "Toggle", "isOn": false, "graphic": "Music/Check",
          "pressedColor": [0.5, 0.5, 0.5],
          "onValueChanged": [ { "target": "Log", "call": "Recorder.Flag" },
                              { "target": "Note", "call": "SetActive" } ] } ],
      "children": [
        { "name": "Check", "layer": 5, "components": [ { "type": "Image" } ] },
        { "name": "Label", "layer": 5,
          "components": [ { "type": "Text", "text": "Music <size=30>(on)", "fontSize": 48,
                            "alignment": "MiddleCenter", "horizontalOverflow": "Overflow",
                            "lineSpacing": 1.2 } ] } ] },
    { "name": "Log", "components": [ { "type": "Recorder" } ] },
    { "name": "Note", "active": false } ] })json";

}  // namespace

class AuthoredToggleTest : public ContentTest {};

TEST_F(AuthoredToggleTest, AuthoredCallsTakeTheNewStateBeforeTheListeners) {
  auto loaded = Template::FromText(engine_.content(), kSettings, "Settings.json");
  ASSERT_TRUE(loaded.asset) << loaded.error;
  // Checked before Instantiate, so it covers the reading of the template alone.
  ASSERT_THAT(Errors(), ElementsAre());
  GameObject* root = Instantiate(*loaded.asset);
  auto* toggle = root->transform().Find("Music")->gameObject().GetComponent<Toggle>();
  auto* recorder = root->transform().Find("Log")->gameObject().GetComponent<Recorder>();
  GameObject& note = root->transform().Find("Note")->gameObject();
  GameObject& check = root->transform().Find("Music/Check")->gameObject();
  ASSERT_TRUE(toggle);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(check.activeSelf());  // shown only while on

  std::vector<std::string> order;
  // Note starts inactive and is switched on by the authored SetActive call. Reading its state
  // inside the listener is what proves the order; after the click it would be active either way.
  toggle->onValueChanged.AddListener([&](bool on) {
    order.push_back("listener " + std::to_string(on) + ", note " +
                    std::to_string(note.activeSelf()));
  });
  EXPECT_TRUE(toggle->Click());
  EXPECT_THAT(recorder->calls, ElementsAre("Flag(true)"));
  EXPECT_THAT(order, ElementsAre("listener 1, note 1"));
  EXPECT_TRUE(check.activeSelf());

  // The authored layout is where it says.
  auto* rect = toggle->GetComponent<RectTransform>();
  Vector2 corners[4];
  rect->GetScreenCorners(corners);
  // Anchor and pivot are both the parent's top left corner, and a unit is a pixel here: 40 right
  // and 60 down. Adding the size of 200 x 80 gives the bottom right corner, (240, 140).
  EXPECT_EQ(corners[1], Vector2(40, 60));
  EXPECT_EQ(corners[3], Vector2(240, 140));
}
