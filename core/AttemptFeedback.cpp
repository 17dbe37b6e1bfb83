/*
 * Plays short motions and a red flash on game objects in answer to a move, and leaves fading
 * copies of drawn strokes. The static calls for motions find or add the component on the target
 * and hand over to Begin, which replaces any motion under way and shows the first frame at once.
 * LateUpdate then advances the clock and redraws through Apply until Restore lifts the motion and
 * gives back the colours. FadeStroke stands apart and runs on a tween.
 */
#include "core/AttemptFeedback.hpp"

#include <algorithm>
#include <cmath>

#include "platform/content/Reflect.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/runtime/Time.hpp"
#include "platform/runtime/World.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/ui/TweenShortcuts.hpp"

namespace {

// Sizes in world units: the play area is about 19 units tall, so 0.08 is a few pixels on a phone.
constexpr float kShakeReach = 0.08f;
// Multiplies the direction given to Nudge, so it is a distance in world units only when that
// direction has length one.
constexpr float kNudgeReach = 0.25f;
constexpr float kPopGrowth = 0.1f;
constexpr float kWobbleDegrees = 10;
constexpr float kStrokeFadeSeconds = 0.4f;
// What a refused object's colours are multiplied by at the flash's height.
constexpr Color kRefusedTint{1, 0.3f, 0.3f, 1};
constexpr Color kWrongStroke{0.9f, 0.15f, 0.15f, 1};

float Seconds(AttemptFeedback::Motion motion) {
  switch (motion) {
    case AttemptFeedback::Motion::Pop: return 0.22f;
    case AttemptFeedback::Motion::Shake: return 0.3f;
    case AttemptFeedback::Motion::Wobble: return 0.35f;
    case AttemptFeedback::Motion::Nudge: return 0.3f;
    case AttemptFeedback::Motion::None: break;
  }
  return 0;
}

}  // namespace

void AttemptFeedback::Refuse(GameObject& target) { On(target).Begin(Motion::Shake, true, {}); }

// The target must already stand at home, since the offset is measured from there back to `from`.
// With `from` at x 3 and home at x 1, it starts at 2 and ends at 0.
void AttemptFeedback::ReturnHome(GameObject& target, Vector3 from) {
  On(target).Begin(Motion::Wobble, true, from - target.transform().position());
}

void AttemptFeedback::Nudge(GameObject& target, Vector2 direction) {
  On(target).Begin(Motion::Nudge, true, Vector3(direction.x, direction.y, 0));
}

void AttemptFeedback::Pop(GameObject& target) { On(target).Begin(Motion::Pop, false, {}); }

void AttemptFeedback::Settle(GameObject& target) {
  if (auto* shown = target.GetComponent<AttemptFeedback>()) shown->Restore();
}

// Fades a copy, so the caller's stroke is only read. Fewer than two points make no line and leave
// no copy.
void AttemptFeedback::FadeStroke(const LineRenderer& stroke, bool wrong) {
  if (stroke.positionCount() < 2) return;
  const Transform& at = stroke.transform();
  GameObject* ghost = GameObject::Create(stroke.gameObject().name() + " (fading)", at.parent());
  auto* line = ghost->AddComponent<LineRenderer>();
  line->positions.reserve(stroke.positions.size());
  for (const Vector3& p : stroke.positions)
    line->positions.push_back(stroke.useWorldSpace ? p : at.TransformPoint(p));
  line->startWidth = stroke.startWidth;
  line->endWidth = stroke.endWidth;
  line->startColor = wrong ? Color{kWrongStroke.r, kWrongStroke.g, kWrongStroke.b, stroke.startColor.a} : stroke.startColor;
  line->endColor = wrong ? Color{kWrongStroke.r, kWrongStroke.g, kWrongStroke.b, stroke.endColor.a} : stroke.endColor;
  line->material = stroke.material;
  line->sortingLayer = stroke.sortingLayer;
  line->sortingOrder = stroke.sortingOrder;
  Color start = line->startColor, end = line->endColor;
  start.a = end.a = 0;
  // The copy may be destroyed before the tween completes, so the callback tests a Ref.
  Ref<GameObject> held(ghost);
  Tweens::LineColor(*line, start, end, kStrokeFadeSeconds).OnComplete([held] {
    if (held) Destroy(held.get());
  });
}

AttemptFeedback& AttemptFeedback::On(GameObject& target) {
  if (auto* shown = target.GetComponent<AttemptFeedback>()) return *shown;
  return *target.AddComponent<AttemptFeedback>();
}

void AttemptFeedback::Begin(Motion motion, bool red, Vector3 travel) {
  motion_ = motion;
  elapsed_ = 0;
  duration_ = Seconds(motion);
  red_ = red;
  travel_ = travel;
  // Colours are captured only when none are held; a second refusal during a flash would otherwise
  // take the reddened colour for the sprite's own.
  if (red && tints_.empty())
    for (SpriteRenderer* sprite : gameObject().GetComponentsInChildren<SpriteRenderer>())
      tints_.push_back({Ref<SpriteRenderer>(sprite), sprite->color, sprite->color});
  // Shown in the frame the move lands, not one later.
  Apply();
}

void AttemptFeedback::LateUpdate() {
  if (motion_ == Motion::None) return;
  elapsed_ += Time::deltaTime();
  if (elapsed_ >= duration_)
    Restore();
  else
    Apply();
}

void AttemptFeedback::OnDisable() { Restore(); }

namespace {

// A world offset in the parent's space, where local positions live.
Vector3 LocalOffset(const Transform& t, Vector3 world) {
  const Transform* parent = t.parent();
  if (!parent) return world;
  // Subtracting the transformed origin removes the parent's position and leaves its rotation and
  // scale. Under an unrotated parent at x 5 with scale 2, a world offset of 1 gives -2 - (-2.5) =
  // 0.5.
  return parent->InverseTransformPoint(world) - parent->InverseTransformPoint({});
}

// A colour the sprite holds now is its own unless it is what the flash last left on it.
void Adopt(const Color& now, Color& own, const Color& left) {
  if (!(now == left)) own = now;
}

}  // namespace

void AttemptFeedback::Apply() {
  float u = duration_ > 0 ? std::clamp(elapsed_ / duration_, 0.0f, 1.0f) : 1;
  Vector3 offset;
  float scale = 1, angle = 0;
  switch (motion_) {
    case Motion::Pop:
      // Already grown in the first frame, largest a third of the way, back to size at the end.
      scale = 1 + kPopGrowth * std::sin(kPi * (0.25f + 0.75f * u));
      break;
    case Motion::Shake:
      offset = Vector3(kShakeReach * (1 - u) * std::cos(2 * kPi * 3 * u), 0, 0);
      break;
    case Motion::Wobble:
      offset = travel_ * (1 - EaseValue(Ease::OutBack, u));
      angle = kWobbleDegrees * (1 - u) * std::cos(2 * kPi * 2 * u);
      break;
    case Motion::Nudge:
      // Starts at sin(0.2 pi), about 0.59 of the reach, so the push shows in the first frame; it
      // peaks at u = 0.375 and ends at 0.
      offset = travel_ * (kNudgeReach * std::sin(kPi * (0.2f + 0.8f * u)));
      break;
    case Motion::None:
      break;
  }
  Transform& t = transform();
  motionLaid_.Lay(t, LocalOffset(t, offset), Vector3(scale, scale, scale), angle);
  // Full red for the first part of the motion, then back to the sprites' own colours.
  float redness = red_ ? std::clamp((1 - u) / 0.6f, 0.0f, 1.0f) : 0;
  for (Tint& tint : tints_) {
    if (!tint.sprite) continue;
    Color& c = tint.sprite->color;
    // Alpha is zeroed on both sides, so a fade made by other code is not taken for a new own
    // colour.
    Adopt(Color{c.r, c.g, c.b, 0}, tint.own, Color{tint.left.r, tint.left.g, tint.left.b, 0});
    // Redness holds at 1 until u = 0.4. At u = 0.7 it is 0.5, which multiplies green by 1 + (0.3 -
    // 1) * 0.5 = 0.65.
    tint.left = {tint.own.r * (1 + (kRefusedTint.r - 1) * redness), tint.own.g * (1 + (kRefusedTint.g - 1) * redness),
                 tint.own.b * (1 + (kRefusedTint.b - 1) * redness), 0};
    c = {tint.left.r, tint.left.g, tint.left.b, c.a};
  }
}

void AttemptFeedback::Restore() {
  motion_ = Motion::None;
  red_ = false;
  motionLaid_.Lift(transform());
  for (const Tint& tint : tints_) {
    if (!tint.sprite) continue;
    Color& c = tint.sprite->color;
    // A sprite recoloured since the last Apply keeps its new colour; only what the flash left is
    // replaced.
    if (c.r == tint.left.r && c.g == tint.left.g && c.b == tint.left.b) c = {tint.own.r, tint.own.g, tint.own.b, c.a};
  }
  tints_.clear();
}

void AttemptFeedback::Reflect(TypeBuilder<AttemptFeedback>&) {}

REGISTER_COMPONENT(AttemptFeedback)
