/*
 * Animates a level character from four shares between 0 and 1, for breath, shut eyes, hop and
 * tilt. Tweens move the shares, and LateUpdate turns them into offsets laid over the body and
 * eyes. Start looks up the parts and begins the idle; until that succeeds the character ignores
 * reactions. Hop and Puzzle share one reaction sequence, so a new one replaces the old, while the
 * mouth runs on its own timer in Show. OnDisable stops everything and takes the offsets off again.
 */
#include "core/Character.hpp"

#include <cmath>

#include "core/LevelBase.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/runtime/Random.hpp"
#include "platform/runtime/Transform.hpp"
#include "platform/tween/Tweens.hpp"

namespace {

constexpr float kBreathGrowth = 0.025f;  // of the body's height, breathed in
constexpr float kBreathSeconds = 1.5f;   // each way: a 3 s cycle
constexpr float kBlinkSquash = 0.9f;     // shut eyes keep a tenth of their height
constexpr float kBlinkHalfSeconds = 0.06f;
constexpr float kBlinkMinGap = 2.5f, kBlinkMaxGap = 4.5f;
constexpr float kMoodSeconds = 1.5f;
constexpr float kHopHeight = 0.2f;  // world units at the level's scale
constexpr float kHopHalfSeconds = 0.15f;
constexpr float kTiltDegrees = 8;
constexpr float kTiltSeconds = 0.2f;

// The tween keeps the address of `share`, so the float must outlive it. The callers pass members
// of the character, whose tweens OnDisable kills.
Tween Towards(float& share, float to, float seconds, const Object* target) {
  return Tweens::To(&share, to, seconds).SetEase(Ease::InOutSine).SetTarget(target);
}

}  // namespace

// `reaction` is a member pointer, as in AllIn(level, &Character::Cheer). A character whose parts
// were not found ignores it, since each public reaction tests body_.
void Character::AllIn(GameObject& level, void (Character::*reaction)()) {
  for (Character* c : level.GetComponentsInChildren<Character>()) (c->*reaction)();
}

void Character::Complain(const char* field, const std::string& problem) {
  // A level is the root of its copy; a character outside one is named by its own root.
  const LevelBase* level = gameObject().GetComponentInParent<LevelBase>();
  const GameObject& named = level ? level->gameObject() : transform().root().gameObject();
  Log::Error(named.name() + ": '" + gameObject().name() + "' Character." + field + ": " + problem +
             "; the character stays still");
}

GameObject* Character::Part(const char* field, const std::string& path) {
  // An empty path counts as not found and never reaches Find.
  Transform* found = path.empty() ? nullptr : transform().Find(path);
  if (!found) Complain(field, "no object '" + Log::Excerpt(path) + "' under it");
  return found ? &found->gameObject() : nullptr;
}

void Character::Start() {
  // Each part is looked up only when the one before was found, so a broken character logs one
  // error, for its first fault. All three paths start at the character's root.
  GameObject* bodyPart = Part("body", body);
  GameObject* eyesPart = bodyPart ? Part("eyes", eyes) : nullptr;
  GameObject* mouthPart = eyesPart ? Part("mouth", mouth) : nullptr;
  if (!mouthPart) return;
  auto* mouthSprite = mouthPart->GetComponent<SpriteRenderer>();
  if (!mouthSprite) {
    Complain("mouth", "'" + Log::Excerpt(mouth) + "' has no sprite");
    return;
  }
  // Stored only once everything is found: a non-null body_ tells the other methods that the eyes
  // and mouth were found too.
  body_ = bodyPart;
  eyes_ = eyesPart;
  mouth_ = mouthSprite;
  neutral_ = shown_ = mouthSprite->sprite;
  // Breathing and tilting keep the feet where they stand: the bottom of the body's picture.
  if (auto* picture = bodyPart->GetComponent<SpriteRenderer>()) {
    const Transform& t = bodyPart->transform();
    float parentScale = t.parent() ? t.parent()->lossyScale().y : 1;
    // World distance turned into the parent's units: an origin at y 2 with the picture's bottom at
    // 0.5, under a parent scaled 0.5, gives 3. It is measured before the first overlay is laid. A
    // body without a picture keeps 0 and so stretches and turns about its origin.
    if (parentScale != 0) footDrop_ = (t.position().y - picture->bounds().min().y) / parentScale;
    height_ = picture->bounds().size.y;
  }
  StartIdle();
}

// Does nothing until Start has found the parts; after that it restarts the idle that OnDisable
// killed.
void Character::OnEnable() {
  if (body_) StartIdle();
}

void Character::StartIdle() {
  // Start and OnEnable may both ask for the idle; a second blink chain would fight the first over
  // shut_.
  if (breathing_.IsActive()) return;
  breathing_ = Towards(breath_, 1, kBreathSeconds, this).SetLoops(-1, LoopType::Yoyo);
  // Out of step with the other characters from the first blink on.
  BlinkAfter(Random::Range(0.5f, kBlinkMaxGap));
}

// One gap and one blink of 2 x 0.06 s, after which the callback builds the next sequence. A looped
// sequence would repeat the same gap; this draws a new one each time.
void Character::BlinkAfter(float seconds) {
  blinking_ = Tweens::Sequence()
                  .AppendInterval(seconds)
                  .Append(Towards(shut_, 1, kBlinkHalfSeconds, this).SetLoops(2, LoopType::Yoyo))
                  .AppendCallback([this] { BlinkAfter(Random::Range(kBlinkMinGap, kBlinkMaxGap)); })
                  .SetTarget(this);
}

void Character::Cheer() {
  if (!body_) return;
  // After the win the happy mouth has no timer. Showing it again for a time would end in the
  // neutral one, so only the hop plays.
  if (!won_) Show(Mood::Happy, kMoodSeconds);
  Hop();
}

// The tilt takes 0.2 s, holds for 1.5 - 2 x 0.2 = 1.1 s and returns in 0.2 s, ending together with
// the puzzled mouth. The joined tween brings down a hop that was cut short.
void Character::Puzzle() {
  if (!body_ || won_) return;
  Show(Mood::Puzzled, kMoodSeconds);
  reaction_.Kill();
  reaction_ = Tweens::Sequence()
                  .Append(Towards(tilt_, 1, kTiltSeconds, this))
                  .Join(Towards(hop_, 0, kTiltSeconds, this))
                  .AppendInterval(kMoodSeconds - 2 * kTiltSeconds)
                  .Append(Towards(tilt_, 0, kTiltSeconds, this))
                  .SetTarget(this);
}

void Character::Win() {
  if (!body_ || won_) return;
  Show(Mood::Happy, 0);
  // From here on Puzzle and Surprise do nothing, so no later mood replaces the happy mouth.
  won_ = true;
  Hop();
}

void Character::Surprise() {
  if (body_ && !won_) Show(Mood::Surprised, kMoodSeconds);
}

void Character::Hop() {
  // Puzzle's sequence also writes hop_ and tilt_, so it must end before this one starts.
  reaction_.Kill();
  reaction_ =
      Tweens::Sequence()
          .Append(Tweens::To(&hop_, 1, kHopHalfSeconds).SetTarget(this).SetLoops(2, LoopType::Yoyo))
          .Join(Towards(tilt_, 0, kHopHalfSeconds, this))
          .SetTarget(this);
}

void Character::Show(Mood mood, float seconds) {
  // A timer left from the previous mood would cut this one short: happy at 0 s and puzzled at 1 s
  // would turn neutral at 1.5 s instead of 2.5 s.
  moodShown_.Kill();
  mood_ = mood;
  if (seconds > 0)
    moodShown_ = Tweens::Sequence()
                     .AppendInterval(seconds)
                     .AppendCallback([this] { mood_ = Mood::Neutral; })
                     .SetTarget(this);
  Apply();
}

// Returns a reference to one of the character's own fields, so no sprite pointer is copied each
// frame. A mood without a drawing falls back to the neutral mouth.
const std::shared_ptr<const Sprite>& Character::MouthOf(Mood mood) const {
  const std::shared_ptr<const Sprite>* drawn = nullptr;
  switch (mood) {
    case Mood::Happy:
      drawn = &happy;
      break;
    case Mood::Puzzled:
      drawn = &puzzled;
      break;
    case Mood::Surprised:
      drawn = &surprised;
      break;
    case Mood::Neutral:
      break;
  }
  return drawn && *drawn ? *drawn : neutral_;
}

void Character::LateUpdate() { Apply(); }

void Character::Apply() {
  if (!body_ || !eyes_ || !mouth_) return;
  // A mouth someone else set meanwhile is the character's own from now on.
  if (mouth_->sprite != shown_) neutral_ = mouth_->sprite;
  // shown_ remembers what was put on, so the next call can tell its own sprite from one set by
  // other code.
  shown_ = mouth_->sprite = MouthOf(mood_);

  float stretch = 1 + BreathGrowth();
  float degrees = kTiltDegrees * tilt_, turn = degrees * kDeg2Rad;
  Transform& b = body_->transform();
  float parentScale = b.parent() ? b.parent()->lossyScale().y : 1;
  float hop = parentScale != 0 ? kHopHeight * hop_ / parentScale : 0;
  // Stretching and turning about the origin would move the feet from (0, -footDrop_); this offset
  // brings them back. With a drop of 2, a stretch of 1.025 and no tilt, the body rises by 0.05.
  // The hop is added in the parent's units, so it stays 0.2 world units high under any non-zero
  // parent scale.
  Vector3 keepFeet{-footDrop_ * stretch * std::sin(turn),
                   footDrop_ * (stretch * std::cos(turn) - 1) + hop, 0};
  bodyLaid_.Lay(b, keepFeet, {1, stretch, 1}, degrees);
  eyesLaid_.Lay(eyes_->transform(), {}, {1, 1 - kBlinkSquash * shut_, 1}, 0);
}

// A breath grows a body a few pixels a second. Grown a whole pixel at a time it looks the same,
// and a character at rest is redrawn when it shows a change rather than every frame.
float Character::BreathGrowth() {
  float growth = kBreathGrowth * breath_;
  // Looked up again only when the remembered camera is gone or disabled.
  if (!camera_ || !camera_->enabled()) camera_ = Camera::main();
  const Camera* camera = camera_.get();
  if (!camera || height_ <= 0) return growth;
  Vector3 feet = body_->transform().position();
  float pixels = std::fabs(camera->WorldToScreenPoint(feet + Vector3{0, height_, 0}).y -
                           camera->WorldToScreenPoint(feet).y);
  // For a body 200 pixels tall, half a breath is 0.0125 x 200 = 2.5 pixels, rounded to 3 and
  // returned as 0.015. Below one pixel the growth stays unrounded, which also avoids dividing by
  // zero.
  return pixels >= 1 ? std::round(growth * pixels) / pixels : growth;
}

void Character::OnDisable() {
  breathing_.Kill();
  blinking_.Kill();
  moodShown_.Kill();
  reaction_.Kill();
  // Zeroed after the kills, so that no running tween writes the shares again.
  breath_ = shut_ = hop_ = tilt_ = 0;
  if (body_) bodyLaid_.Lift(body_->transform());
  if (eyes_) eyesLaid_.Lift(eyes_->transform());
  // A mouth set by other code is left on. With shown_ back at neutral_, the next Apply sees the
  // difference and adopts it.
  if (mouth_ && mouth_->sprite == shown_) mouth_->sprite = neutral_;
  shown_ = neutral_;
}

void Character::Reflect(TypeBuilder<Character>& t) {
  t.Field("body", &Character::body)
      .Field("eyes", &Character::eyes)
      .Field("mouth", &Character::mouth)
      .Field("happy", &Character::happy)
      .Field("puzzled", &Character::puzzled)
      .Field("surprised", &Character::surprised)
      .Method("Surprise", &Character::Surprise);
}

REGISTER_COMPONENT(Character)
