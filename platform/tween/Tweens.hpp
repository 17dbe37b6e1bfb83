#pragma once
// Starting tweens and controlling them by id or target, on the running engine's tweens.
//
//   Tweens::To([&] { return volume; }, [&](float v) { volume = v; }, 0.0f, 0.5f);
//   Tweens::To(&group->alpha, 1.0f, 0.2f).SetId("hud");
//   Tweens::Sequence().Append(a).Join(b).AppendInterval(0.5f).AppendCallback([] { ... });
//   Tweens::Kill("hud");  Tweens::Kill(this, /*complete=*/true);
//
// Ids are strings. The operations by id or target act on top-level tweens (not on those inside a
// sequence) and return how many they picked. The shortcuts for transforms, renderers and labels
// are in TweenShortcuts.hpp.

#include <utility>

#include "platform/tween/Tween.hpp"

namespace Tweens {

// The running engine's tweens.
TweenEngine& Current();

// The record of a new value tween, its getter and setter set (what To makes a handle of).
template <Tweenable T, typename Getter, typename Setter>
TweenRecord& CreateValue(TweenEngine& engine, Getter getter, Setter setter, T endValue,
                         float duration) {
  using Traits = TweenTraits<T>;
  TweenRef ref =
      engine.CreateValue(Traits::Pack(endValue), Traits::kSize, Traits::kSpherical, duration);
  TweenRecord& r = *engine.Find(ref);
  r.cold->getter.Set([get = std::move(getter)]() mutable { return Traits::Pack(get()); });
  r.setter.Set([set = std::move(setter)](const TweenValue& v) mutable { set(Traits::Unpack(v)); });
  return r;
}

// Tweens what the getter reads to `endValue` through the setter: float, Vector2, Vector3, Color
// or Quaternion (slerped). The start value is read when the tween starts, after its delay.
template <Tweenable T, typename Getter, typename Setter>
Tween To(Getter getter, Setter setter, T endValue, float duration) {
  TweenEngine& engine = Current();
  TweenRecord& r = CreateValue(engine, std::move(getter), std::move(setter), endValue, duration);
  return Tween(engine, {r.index, r.generation});
}

// Tweens a float in place; give it a target when the float lives in an object.
Tween To(float* value, float endValue, float duration);

::Sequence Sequence();

int Kill(const TweenSelector& which, bool complete = false);
int Complete(const TweenSelector& which);
int Rewind(const TweenSelector& which);
int Restart(const TweenSelector& which);
int Pause(const TweenSelector& which);
int Play(const TweenSelector& which);
bool IsTweening(const TweenSelector& which);

}  // namespace Tweens
