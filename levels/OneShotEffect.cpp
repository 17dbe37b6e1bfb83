/*
 * Drives one effect from a single clock, elapsed_: Start records the authored scale and alphas,
 * and Update computes each frame from those records until it destroys the object.
 */
#include "levels/OneShotEffect.hpp"

#include <algorithm>

#include "platform/content/Reflect.hpp"
#include "platform/runtime/Time.hpp"
#include "platform/runtime/World.hpp"
#include "platform/tween/Ease.hpp"

void OneShotEffect::Start() {
  scale_ = transform().localScale();
  for (SpriteRenderer* s : gameObject().GetComponentsInChildren<SpriteRenderer>()) sprites_.push_back({s, s->color.a});
  // The scale must be saved before this line, or the effect would grow to zero.
  transform().SetLocalScale(Vector3{});
}

void OneShotEffect::Update() {
  elapsed_ += Time::deltaTime();
  if (elapsed_ >= duration) {
    Destroy(&gameObject());
    return;
  }
  // With duration 0.8 and popShare 0.3 the pop ends at 0.24 s; at 0.52 s left is 0.28 / 0.56 =
  // 0.5, so sprites show half their alpha. The tests on pop avoid dividing by zero.
  float pop = duration * popShare;
  float grown = pop > 0 ? std::min(elapsed_ / pop, 1.0f) : 1.0f;
  transform().SetLocalScale(scale_ * EaseValue(Ease::OutBack, grown));
  float left = pop < duration ? std::clamp((elapsed_ - pop) / (duration - pop), 0.0f, 1.0f) : 0.0f;
  for (Faded& f : sprites_)
    if (f.sprite) f.sprite->color.a = f.alpha * (1 - left);
  Vector3 angles = transform().localEulerAngles();
  transform().SetLocalEulerAngles({angles.x, angles.y, angles.z + spin * Time::deltaTime()});
}

void OneShotEffect::Reflect(TypeBuilder<OneShotEffect>& t) {
  t.Field("duration", &OneShotEffect::duration)
      .Field("popShare", &OneShotEffect::popShare)
      .Field("spin", &OneShotEffect::spin);
}

REGISTER_COMPONENT(OneShotEffect)
