/*
 * Each call looks up the current engine and works on its records. To and Sequence create one and
 * return a handle naming it, while the bulk operations go through ForEach, which takes every
 * picked tween out of the lane before the operation touches it.
 */
#include "platform/tween/Tweens.hpp"

#include "platform/runtime/Ambient.hpp"

namespace Tweens {
namespace {

int Each(const TweenSelector& which, void (TweenEngine::*op)(TweenRecord&)) {
  TweenEngine& engine = Current();
  return engine.ForEach(which, [&](TweenRecord& r) { (engine.*op)(r); });
}

}  // namespace

TweenEngine& Current() { return Ambient<TweenEngine>::Get(); }

Tween To(float* value, float endValue, float duration) {
  TweenEngine& engine = Current();
  TweenRecord& r = CreateValue(engine, [value] { return *value; }, [value](float v) { *value = v; },
                               endValue, duration);
  // The raw pointer is also captured above, so the float must outlive the tween unless a target's
  // destruction ends it first.
  r.direct = value;
  return Tween(engine, {r.index, r.generation});
}

::Sequence Sequence() {
  TweenEngine& engine = Current();
  return ::Sequence(engine, engine.CreateSequence());
}

int Kill(const TweenSelector& which, bool complete) {
  TweenEngine& engine = Current();
  return engine.ForEach(which, [&](TweenRecord& r) { engine.Kill(r, complete); });
}

int Complete(const TweenSelector& which) { return Each(which, &TweenEngine::Complete); }
int Rewind(const TweenSelector& which) { return Each(which, &TweenEngine::Rewind); }
int Restart(const TweenSelector& which) { return Each(which, &TweenEngine::Restart); }
int Pause(const TweenSelector& which) { return Each(which, &TweenEngine::Pause); }
int Play(const TweenSelector& which) { return Each(which, &TweenEngine::Play); }

// Count leaves the tweens in their lane. A paused one still counts, as pausing only clears
// `playing`.
bool IsTweening(const TweenSelector& which) { return Current().Count(which) > 0; }

}  // namespace Tweens
