/*
 * Parses animation clips from JSON text and plays one on a small popup, checking the values it
 * drives frame by frame. The text goes through AnimationClip::FromText, the clip is registered
 * with the player under a name, and stepping the engine moves the scale and alpha. A second test
 * feeds broken texts to the same parser and compares the error messages.
 */
#include <gtest/gtest.h>

#include "platform/animation/ClipAnimation.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

std::shared_ptr<const AnimationClip> Clip(const char* text) {
  auto loaded = AnimationClip::FromText(text, "Clip.json", "Clip");
  EXPECT_TRUE(loaded.asset) << loaded.error;
  return loaded.asset;
}

// The alpha curve has no path, so it drives the CanvasGroup on the player's own object, while the
// scale curve reaches the child named Panel.
const char* kShrink = R"({ "length": 0.5, "curves": [
  { "path": "Panel", "property": "scale", "keys": [[0, 1], [0.5, 0]] },
  { "property": "alpha", "keys": [[0.25, 1], [0.5, 0]] } ] })";

}  // namespace

class ClipAnimationTest : public EngineTest {};

TEST_F(ClipAnimationTest, AClipPlaysOnGameTimeAndHoldsItsEndValues) {
  GameObject* popup = GameObject::Create("Popup");
  auto* group = popup->AddComponent<CanvasGroup>();
  GameObject* panel = GameObject::Create("Panel", &popup->transform());
  auto* player = popup->AddComponent<ClipAnimation>();
  player->AddClip(Clip(kShrink), "Hide");
  EXPECT_FALSE(player->Play("Show"));
  ASSERT_TRUE(player->Play("Hide"));
  EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1);
  engine->StepSeconds(0.25);
  // Scale falls by 2 per second, about 0.033 in a frame of 1/60 s, so the tolerance forgives one
  // frame.
  EXPECT_NEAR(panel->transform().localScale().x, 0.5f, 0.04f);
  EXPECT_FLOAT_EQ(group->alpha, 1) << "the first key's value holds before it";
  // 0.25 + 0.3 s is past the clip's 0.5 s, so both curves rest on their last keys.
  engine->StepSeconds(0.3);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_FLOAT_EQ(panel->transform().localScale().x, 0);
  EXPECT_FLOAT_EQ(group->alpha, 0);
}

TEST_F(ClipAnimationTest, ABrokenClipNamesWhereItBreaks) {
  struct Case {
    const char* text;
    const char* error;
  };
  for (const Case& c : std::vector<Case>{
           {R"({ "curves": [] })", "Clip.json: /length: expected a length in seconds, 0 or more"},
           {R"({ "length": 1, "curves": [ { "property": "size", "keys": [[0, 1]] } ] })",
            "Clip.json: /curves/0/property: expected scale, positionX, positionY, rotation or alpha, got 'size'"},
           {R"({ "length": 1, "curves": [ { "property": "scale", "keys": [[0]] } ] })",
            "Clip.json: /curves/0/keys: expected [time, value] keys"},
       }) {
    auto loaded = AnimationClip::FromText(c.text, "Clip.json", "Clip");
    EXPECT_FALSE(loaded.asset);
    EXPECT_EQ(loaded.error, c.error);
  }
}
