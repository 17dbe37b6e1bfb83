/*
 * Runs the tween shortcuts for transforms, colours and text through a stepped engine and checks
 * values on the way and at the end. Sixty frames make one second, so 30 frames are half of a one
 * second tween, and a linear ease makes the halfway values easy to predict. The typewriter test
 * looks at the label after every frame and uses ValidRichText to reject text with a broken or
 * unclosed tag.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/render/LineRenderer.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/TweenShortcuts.hpp"
#include "tests/platform/tween/TweenTestSupport.hpp"

namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Rich text whose tags are all whole and balanced.
bool ValidRichText(const std::string& text) {
  std::vector<std::string> open;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '<' || i + 1 >= text.size()) continue;
    // A '<' opens a tag only before a letter or a slash, so "a < b" is plain text.
    if (!std::isalpha(static_cast<unsigned char>(text[i + 1])) && text[i + 1] != '/') continue;
    size_t end = text.find('>', i);
    if (end == std::string::npos) return false;
    std::string tag = text.substr(i + 1, end - i - 1);
    if (tag[0] == '/') {
      // Only the tag opened last may be closed, so crossed tags fail as well as unopened ones.
      if (open.empty() || open.back() != tag.substr(1)) return false;
      open.pop_back();
    } else {
      // The name ends at the '=', so "size=60" is stored as "size" and matches "</size>". Without
      // an '=' the whole tag is the name.
      open.push_back(tag.substr(0, tag.find('=')));
    }
    i = end;
  }
  return open.empty();
}

}  // namespace

TEST_F(TweenTest, TransformShortcutsTweenScalePositionAndTargetTheObject) {
  Transform& t = owner->transform();
  auto* child = GameObject::Create("child", &t);
  t.SetLocalPosition({10, 0, 0});
  Tweens::Scale(t, 3, 1).SetEase(Ease::Linear);
  Tweens::LocalMove(t, {10, 4, 0}, 1).SetEase(Ease::Linear);
  Tweens::Move(child->transform(), {0, 5, 0}, 1).SetEase(Ease::Linear);  // after its parent's
  engine->StepFrames(30);
  // Halfway, the scale has gone from 1 to 2 on its way to 3, and y from 0 to 2 on its way to 4.
  ExpectNear(t.localScale(), {2, 2, 2});
  ExpectNear(t.localPosition(), {10, 2, 0});
  engine->StepFrames(30);
  ExpectNear(child->transform().position(), {0, 5, 0});  // in the world, whatever the parent did
  ExpectNear(t.localScale(), {3, 3, 3});
  EXPECT_EQ(Tweens::Kill(owner), 0);  // all ended
  Tweens::Scale(t, 1, 1);
  // Kill returns how many running tweens it stopped. The shortcut was given the transform, yet the
  // tween is found through its game object.
  EXPECT_EQ(Tweens::Kill(owner), 1);
}

TEST_F(TweenTest, RotationGoesTheShortWayRound) {
  Transform& t = owner->transform();
  t.SetEulerAngles({0, 0, 350});
  Tweens::Rotate(t, {0, 0, 10}, 1).SetEase(Ease::Linear);
  for (int frame = 1; frame <= 60; ++frame) {
    engine->Step();
    float z = t.eulerAngles().z;
    // From 350 to 10 the short way is 20 degrees through 0. The long way would pass through 180,
    // which this range rules out.
    EXPECT_TRUE(z >= 349.99f || z <= 10.01f) << "frame " << frame << ": " << z;
    if (frame == 30) {
      // Compared as an angle between rotations, because at the halfway point z may read as just
      // above 0 or just below 360.
      EXPECT_LT(Quaternion::Angle(t.rotation(), Quaternion::Identity()), 0.01f);
    }
  }
  EXPECT_NEAR(t.eulerAngles().z, 10, 1e-3f);

  auto* child = GameObject::Create("child", &t);
  Tweens::LocalRotate(child->transform(), {0, 0, 90}, 0.5f);
  engine->StepFrames(30);
  EXPECT_NEAR(child->transform().localEulerAngles().z, 90, 1e-3f);
  // The parent rests at 10 degrees, so a local 90 is 100 in the world.
  EXPECT_NEAR(child->transform().eulerAngles().z, 100, 1e-3f);
}

TEST_F(TweenTest, FadesAndColoursReachTheirEnds) {
  auto* sprite = owner->AddComponent<SpriteRenderer>();
  auto* image = owner->AddComponent<Image>();
  auto* label = owner->AddComponent<Text>();
  auto* group = owner->AddComponent<CanvasGroup>();
  auto* line = owner->AddComponent<LineRenderer>();
  sprite->color = {1, 0, 0, 1};
  Tweens::Fade(*sprite, 0.2f, 0.5f);
  Tweens::Fade(*image, 0, 0.5f);
  Tweens::Fade(*label, 0.5f, 0.5f);
  Tweens::Fade(*group, 0, 0.5f);
  // The delay lets the fade of the same image finish first. Delay and duration add up to one
  // second, the 60 frames stepped below.
  Tweens::Color(*image, {0, 1, 0, 0.5f}, 0.5f).SetDelay(0.5f);
  Tweens::LineColor(*line, Color::Black(), Color::Clear(), 0.5f).SetEase(Ease::Linear);
  engine->StepFrames(15);
  EXPECT_NEAR(line->startColor.r, 0.5f, 1e-3f);
  EXPECT_NEAR(line->endColor.a, 0.5f, 1e-3f);
  engine->StepFrames(15);
  // Fade changes alpha only; the red stays.
  EXPECT_EQ(sprite->color, (Color{1, 0, 0, 0.2f}));
  EXPECT_NEAR(image->color.a, 0, 1e-6f);  // the colour tween starts from here this frame
  EXPECT_EQ(label->color.a, 0.5f);
  EXPECT_EQ(group->alpha, 0);
  EXPECT_EQ(line->startColor, Color::Black());
  EXPECT_EQ(line->endColor, Color::Clear());
  Tweens::Color(*sprite, Color::White(), 0.5f);
  engine->StepFrames(30);
  EXPECT_EQ(image->color, (Color{0, 1, 0, 0.5f}));
  EXPECT_EQ(sprite->color, Color::White());
  EXPECT_EQ(Tweens::Kill(sprite), 0);
}

TEST_F(TweenTest, TypewriterTypesOneCharacterAtATimeAndNeverHalfATag) {
  auto* label = owner->AddComponent<Text>();
  label->text = "old";
  const std::string full = "Hi <size=60>big</size> é!";
  Tweens::Typewriter(*label, full, 1).SetEase(Ease::Linear);
  std::vector<std::string> shown;
  for (int frame = 0; frame < 60; ++frame) {
    engine->Step();
    ASSERT_TRUE(ValidRichText(label->text)) << label->text;
    // Repeated frames are folded into one entry. Nine visible characters over 60 frames leave more
    // than six frames for each, so no stage is skipped.
    if (shown.empty() || shown.back() != label->text) shown.push_back(label->text);
  }
  std::vector<std::string> expected = {
      "",
      "H",
      "Hi",
      "Hi ",
      "Hi <size=60>b</size>",
      "Hi <size=60>bi</size>",
      "Hi <size=60>big</size>",
      "Hi <size=60>big</size> ",
      "Hi <size=60>big</size> é",
      full,
  };
  // While a tag is open the shown text already carries its closing tag, and the two bytes of "é"
  // appear together.
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(label->text, full);
}
