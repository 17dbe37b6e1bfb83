/*
 * Runs tweens and sequences from pooled records: Tick adds the frame's time to the listed ones,
 * works out where that falls in their loops and writes the eased values. Started floats with no
 * update callback travel in a compact lane that holds their time; all others go through Step,
 * which evaluates the record and finishes it at its end. A sequence is listed like a tween, but
 * its children are not: Seek and Move place them from its timeline. An ended record is only marked
 * Dead, so references to it hold while callbacks run, and Compact returns it to the pool after the
 * frame's loop.
 */
#include "platform/tween/TweenEngine.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "platform/log/Log.hpp"
#include "platform/runtime/Component.hpp"
#include "platform/runtime/GameObject.hpp"

namespace {

using State = TweenRecord::State;
using Kind = TweenRecord::Kind;

// Slack for time sums that should land exactly on an end: 60 frames of 1/60 s in floats.
constexpr double kTimeSlack = 1e-7;

// A time expressed as a loop and a share of it: with loops of 2 s, 5 s is loop 2 at u = 0.5.
struct LoopPoint {
  int loop = 0;
  double u = 0;  // share of the loop that has passed
  bool done = false;
  bool backward = false;  // an odd loop of a yoyo plays back
};

// Where `p` seconds past its delay fall in loops of `d` seconds; the lane and the records share it,
// so a float in the lane takes the very values it would on the general path.
[[gnu::always_inline]] inline LoopPoint Locate(double d, int loops, bool yoyo, double p,
                                               bool toEnd) {
  LoopPoint at;
  double total = loops < 0 ? std::numeric_limits<double>::infinity() : d * loops;
  if (toEnd || p + kTimeSlack >= total) {
    // The index of the last loop matters at the end too: a yoyo of 2 loops ends in loop 1, which
    // plays backward, and so rests at its start value. An endless tween sent to its end stops at
    // the end of the loop it is in.
    at.loop = loops >= 0 ? loops - 1 : (d > 0 ? static_cast<int>(p / d) : 0);
    at.u = 1;
    at.done = true;
  } else if (d <= 0) {
    at.u = 1;  // endless and instant: it sits at its end
  } else {
    double n = p / d;
    at.loop = static_cast<int>(n);
    at.u = n - at.loop;
  }
  at.backward = yoyo && (at.loop & 1);
  return at;
}

LoopPoint Locate(const TweenRecord& r, double p, bool toEnd) {
  return Locate(r.duration, r.loops, r.loopType == LoopType::Yoyo, p, toEnd);
}

// A backward loop feeds the curve 1 - u, so a yoyo retraces its way out: u = 0.25 on the way back
// gives the value it had at 0.75 on the way there.
[[gnu::always_inline]] inline float Eased(Ease ease, const LoopPoint& at) {
  return EaseValue(ease, static_cast<float>(at.backward ? 1 - at.u : at.u));
}

// What the setter of a float would write, without the call.
[[gnu::always_inline]] inline void Place(float* value, float from, float to, float eased) {
  *value = eased == 0 ? from : (eased == 1 ? to : from + (to - from) * eased);
}

bool Backward(const TweenRecord& r, int loop) { return r.loopType == LoopType::Yoyo && (loop & 1); }

// A nested tween's share of its sequence: its delay and every loop.
double Span(const TweenRecord& r) { return r.delay + r.duration * r.loops; }

// The value path lives here, not in members, so the frame pass can inline it.
TweenValue Resolve(const TweenRecord& r, const TweenValue& base) {
  // The base is the value read from the object: the start for a plain tween, the end for a "from"
  // tween. With base 5 and given 2, an absolute tween yields 2 and a relative one 7.
  if (!r.relative) return r.cold->given;
  if (r.spherical) {
    using Q = TweenTraits<Quaternion>;
    return Q::Pack(Q::Unpack(base) * Q::Unpack(r.cold->given));
  }
  TweenValue sum;
  for (int i = 0; i < r.size; ++i) sum.v[i] = base.v[i] + r.cold->given.v[i];
  return sum;
}

// Runs at the first evaluation past the delay, so the start is the value the object has then, not
// the one it had when the tween was created. started is not cleared by Rewind, so later runs reuse
// the same two ends.
void Startup(TweenRecord& r) {
  if (!r.from) {
    r.start = r.cold->getter();
    r.end = Resolve(r, r.start);
  }
  r.started = true;
}

[[gnu::always_inline]] inline void Apply(TweenRecord& r, float eased) {
  if (r.direct) return Place(r.direct, r.start.v[0], r.end.v[0], eased);
  // The stored ends are written as they are, so no rounding of the interpolation is left in the
  // resting value.
  if (eased == 0) return r.setter(r.start);
  if (eased == 1) return r.setter(r.end);
  TweenValue value;
  if (r.size == 1) {  // a float, the common case
    value.v[0] = r.start.v[0] + (r.end.v[0] - r.start.v[0]) * eased;
  } else if (r.spherical) {
    using Q = TweenTraits<Quaternion>;
    value = Q::Pack(Quaternion::Slerp(Q::Unpack(r.start), Q::Unpack(r.end), eased));
  } else {
    for (int i = 0; i < r.size; ++i)
      value.v[i] = r.start.v[i] + (r.end.v[i] - r.start.v[i]) * eased;
  }
  r.setter(value);
}

// Inlined into the frame pass, its one caller per frame.
[[gnu::always_inline]] inline bool EvaluateValue(TweenRecord& r, bool toEnd) {
  double p = r.elapsed - r.delay;
  // Inside the delay an unstarted tween must not touch its object. One that has started is held at
  // its start value instead: with a delay of 1 and elapsed 0.4, p is -0.6 and becomes 0.
  if (p < 0 && !toEnd) {
    if (!r.started) return false;
    p = 0;  // moved back into its delay by its sequence
  }
  if (!r.started) Startup(r);
  LoopPoint at = Locate(r, p, toEnd);
  Apply(r, Eased(r.ease, at));
  // The setter is user code and may have ended the tween, so the state is read again before the
  // callback.
  if (r.state == State::Alive && r.hasOnUpdate) r.cold->onUpdate();
  return at.done;
}

// A started float tweened in place with nothing to call back, past its delay and short of its
// end: no user code can run while it is in the lane, so it needs no guard.
bool Laneable(const TweenRecord& r) {
  return r.kind == Kind::Value && r.direct && r.started && !r.hasOnUpdate &&
         r.state == State::Alive && r.playing && !r.finished && r.slot != TweenRecord::kNone &&
         r.elapsed >= r.delay;
}

}  // namespace

TweenEngine::TweenEngine() = default;

// Handles share this flag and check it before they use their engine pointer.
TweenEngine::~TweenEngine() { life_->alive = false; }

// Takes a free record, adding a whole chunk when there is none. Chunks do not move when the pool
// grows, so references to records stay valid across this call. Release has cleared the callables,
// children, id and target; the other settings are reset here, and the generation carries on so
// that old refs do not match the new tween.
TweenRecord& TweenEngine::Allocate(Kind kind) {
  if (free_.empty()) {
    auto chunk = std::make_unique<TweenRecord[]>(kChunk);
    auto cold = std::make_unique<TweenRecord::Cold[]>(kChunk);
    auto first = static_cast<uint32_t>(chunks_.size() * kChunk);
    for (uint32_t i = 0; i < kChunk; ++i) {
      chunk[i].index = first + i;
      chunk[i].cold = &cold[i];
    }
    chunks_.push_back(std::move(chunk));
    coldChunks_.push_back(std::move(cold));
    for (uint32_t i = kChunk; i-- > 0;) free_.push_back(first + i);  // lowest index first
  }
  TweenRecord& r = At(free_.back());
  free_.pop_back();
  r.state = State::Alive;
  r.kind = kind;
  r.ease = Ease::OutQuad;
  r.loopType = LoopType::Restart;
  r.update = TweenUpdate::Scaled;
  r.size = 1;
  r.spherical = false;
  r.playing = true;
  r.started = false;
  r.finished = false;
  r.hasOnUpdate = false;
  r.direct = nullptr;
  r.loops = 1;
  r.duration = 0;
  r.delay = 0;
  r.elapsed = 0;
  r.start = r.end = TweenValue{};
  r.cold->given = TweenValue{};
  r.relative = false;
  r.from = false;
  r.autoKill = true;
  r.parent = TweenRecord::kNone;
  r.slot = TweenRecord::kNone;
  r.lastInsert = 0;
  r.lastLoop = 0;
  // Before position 0, so that a callback placed at 0 counts as passed by the first move.
  r.lastPos = -1;
  return r;
}

// Children are not in a lane, so Compact does not meet them: they go back to the pool only here,
// with their sequence.
void TweenEngine::Release(TweenRecord& r) {
  for (auto& c : r.cold->children) Release(At(c.index));
  r.cold->children.clear();
  r.setter.Reset();
  r.cold->getter.Reset();
  r.cold->onUpdate.Reset();
  r.cold->onComplete.Reset();
  r.cold->onKill.Reset();
  r.cold->targetHold.reset();
  r.targetLife = nullptr;
  r.target = nullptr;
  r.cold->id.clear();
  r.state = State::Free;
  free_.push_back(r.index);
}

TweenRef TweenEngine::CreateValue(const TweenValue& endValue, int size, bool spherical,
                                  float duration) {
  TweenRecord& r = Allocate(Kind::Value);
  r.cold->given = endValue;
  r.size = static_cast<uint8_t>(size);
  r.spherical = spherical;
  r.duration = std::max(duration, 0.0f);
  List(r);
  return {r.index, r.generation};
}

TweenRef TweenEngine::CreateSequence() {
  TweenRecord& r = Allocate(Kind::Sequence);
  List(r);
  return {r.index, r.generation};
}

// Null for an ended tween, also when its record has been reused, since End raised the generation.
TweenRecord* TweenEngine::Find(TweenRef ref) {
  if (ref.index >= chunks_.size() * kChunk) return nullptr;
  TweenRecord& r = At(ref.index);
  return r.state == State::Alive && r.generation == ref.generation ? &r : nullptr;
}

// To be used before reading or changing a record from outside: it leaves the lane, which brings
// elapsed up to date and makes the next Tick read the changed settings. That Tick puts it back if
// it still qualifies.
TweenRecord* TweenEngine::Edit(TweenRef ref) {
  TweenRecord* r = Find(ref);
  if (r) Unlane(*r);
  return r;
}

TweenRecord& TweenEngine::Root(TweenRecord& r) {
  TweenRecord* at = &r;
  while (at->parent != TweenRecord::kNone) at = &At(at->parent);
  return *at;
}

std::string TweenEngine::Describe(const TweenRecord& r) const {
  std::string text = r.kind == Kind::Sequence ? "sequence" : "tween";
  if (!r.cold->id.empty()) text += " '" + r.cold->id + "'";
  // The target is a plain pointer, so it is followed only while its life flag says it exists.
  if (r.target && r.targetLife && r.targetLife->alive) {
    if (auto* object = dynamic_cast<const GameObject*>(r.target))
      text += " on '" + object->name() + "'";
    else if (auto* component = dynamic_cast<const Component*>(r.target))
      text += " on " + component->TypeName() + " of '" + component->name() + "'";
  }
  return text;
}

// Runs user code for one tween and keeps its exceptions from the frame pass, so the other tweens
// go on. A failure ends the outermost sequence, not just the failing child, and no OnKill runs.
template <typename Fn>
void TweenEngine::Guarded(TweenRecord& r, Fn&& fn) {
  auto fail = [&](std::string_view what) {
    TweenRecord& root = Root(r);
    Log::Error("Exception in " + Describe(root) + ": " + std::string(what));
    End(root, false);
  };
  try {
    fn();
  } catch (const std::exception& e) {
    fail(e.what());
  } catch (...) {
    fail("unknown exception");
  }
}

// --- The frame pass --------------------------------------------------------------------------

void TweenEngine::Tick(TweenUpdate update, float deltaTime) {
  TweenLane& lane = running_[static_cast<int>(update)];
  const double dt = deltaTime;
  // Held in registers; user code on the general path may start tweens, which can move the
  // lane's arrays, so they are read again after that.
  const TweenLane::Plain* plain = lane.plain.data();
  double* elapsed = lane.elapsed.data();
  auto general = [&](TweenRecord& r) {
    Step(r);
    if (Laneable(r)) Enlane(r);
    plain = lane.plain.data();
    elapsed = lane.elapsed.data();
  };
  for (size_t i = 0, n = lane.size(); i < n; ++i) {  // tweens started meanwhile wait a frame
    const TweenLane::Plain& p = plain[i];
    if (p.value) [[likely]] {
      if (p.targeted && TargetGone(*lane.records[i])) continue;
      // While a tween is in the lane its time is kept here, and the record's own elapsed is out of
      // date.
      double time = elapsed[i] += dt;
      LoopPoint at = Locate(p.duration, p.loops, p.yoyo, time - p.delay, false);
      if (!at.done) [[likely]] {
        Place(p.value, p.start, p.end, Eased(p.ease, at));
        continue;
      }
      // The end value has not been placed yet. The time already includes this frame, so Step
      // reaches the same end from the record, writes the value and finishes the tween.
      TweenRecord& r = *lane.records[i];
      Unlane(r);  // its end runs user code
      general(r);
      continue;
    }
    if (!lane.records[i]) continue;  // unlisted
    TweenRecord& r = *lane.records[i];
    if (r.state != State::Alive || !r.playing || TargetGone(r)) continue;
    // The delay is counted in the same elapsed time, so nothing is evaluated until it has passed.
    r.elapsed += dt;
    if (r.elapsed < r.delay) continue;
    general(r);
  }
  // Only after the loop, because closing gaps changes the slots it walks.
  if (dirty_[static_cast<int>(update)]) Compact(update);
}

void TweenEngine::Step(TweenRecord& r) {
  Guarded(r, [&] {
    bool done = r.kind == Kind::Value ? EvaluateValue(r, false) : EvaluateSequence(r, false, true);
    if (done && r.state == State::Alive) Finish(r);
  });
}

// Closes the gaps and keeps the order: slots A, dead, empty, B become A, B with slots 0 and 1. A
// kept entry only moves down, onto a slot that has been dealt with.
void TweenEngine::Compact(TweenUpdate update) {
  TweenLane& lane = running_[static_cast<int>(update)];
  dirty_[static_cast<int>(update)] = false;
  size_t kept = 0;
  for (size_t i = 0, n = lane.size(); i < n; ++i) {
    TweenRecord* r = lane.records[i];
    if (!r) continue;
    if (r->state == State::Dead) {
      Release(*r);
      continue;
    }
    lane.MoveSlot(i, kept);
    r->slot = static_cast<uint32_t>(kept++);
  }
  lane.Shrink(kept);
}

void TweenEngine::List(TweenRecord& r) {
  TweenLane& lane = LaneOf(r);
  r.slot = static_cast<uint32_t>(lane.size());
  lane.Push(&r);
}

// Leaves an empty slot instead of erasing it, since Tick may be walking this lane. r.update must
// still be the one it was listed under.
void TweenEngine::Unlist(TweenRecord& r) {
  Unlane(r);
  LaneOf(r).records[r.slot] = nullptr;
  r.slot = TweenRecord::kNone;
  dirty_[static_cast<int>(r.update)] = true;
}

// Copies what the frame pass needs out of the record. From here until Unlane, a change to the
// record's settings would not be seen and its elapsed stands still.
void TweenEngine::Enlane(TweenRecord& r) {
  TweenLane& lane = LaneOf(r);
  lane.plain[r.slot] = {r.direct,
                        r.start.v[0],
                        r.end.v[0],
                        static_cast<float>(r.duration),
                        static_cast<float>(r.delay),
                        r.loops,
                        r.ease,
                        r.loopType == LoopType::Yoyo,
                        r.targetLife != nullptr};
  lane.elapsed[r.slot] = r.elapsed;
}

// Does nothing for a nested tween or one that is not in the lane. Otherwise the time goes back to
// the record, and a null value sends the slot down the general path.
void TweenEngine::Unlane(TweenRecord& r) {
  if (r.slot == TweenRecord::kNone) return;
  TweenLane& lane = LaneOf(r);
  if (!lane.plain[r.slot].value) return;
  r.elapsed = lane.elapsed[r.slot];
  lane.plain[r.slot].value = nullptr;
}

void TweenEngine::Finish(TweenRecord& r) {
  // Set before OnComplete runs: a Complete called from it then does nothing, and with autoKill off
  // a Restart from it is not undone here.
  r.finished = true;
  r.playing = false;
  if (r.cold->onComplete) r.cold->onComplete();
  if (r.state == State::Alive && r.autoKill) End(r, true);
}

void TweenEngine::End(TweenRecord& r, bool callbacks) {
  if (r.state != State::Alive) return;
  Unlane(r);  // the lane must not move it any more
  // The state and generation change before any callback, so handles are already inactive when
  // OnKill runs and a second End returns at once. Children end first, so their OnKill runs before
  // that of the sequence.
  r.state = State::Dead;
  ++r.generation;
  r.playing = false;
  if (r.parent == TweenRecord::kNone) dirty_[static_cast<int>(r.update)] = true;
  for (size_t i = 0; i < r.cold->children.size(); ++i)
    End(At(r.cold->children[i].index), callbacks);
  if (callbacks && r.cold->onKill) r.cold->onKill();
}

// --- Positioning -----------------------------------------------------------------------------

bool TweenEngine::Evaluate(TweenRecord& r, bool toEnd, bool callbacks) {
  return r.kind == Kind::Sequence ? EvaluateSequence(r, toEnd, callbacks) : EvaluateValue(r, toEnd);
}

bool TweenEngine::EvaluateSequence(TweenRecord& s, bool toEnd, bool callbacks) {
  double p = s.elapsed - s.delay;
  if (p < 0 && !toEnd) {
    if (!s.started) return false;
    p = 0;
  }
  s.started = true;
  LoopPoint at = Locate(s, p, toEnd);
  // A backward loop maps to a falling position: for a yoyo of 4 s, 5 s is loop 1 at u = 0.25,
  // which is position 3.
  Seek(s, at.loop, (at.backward ? 1 - at.u : at.u) * s.duration, callbacks);
  if (s.state == State::Alive && s.hasOnUpdate) s.cold->onUpdate();
  return at.done;
}

// Walks loop by loop to (loop, pos), so every loop on the way plays its children and callbacks.
// A restart jumps back to the start without running callbacks; a yoyo turns round. Going back
// needs no such jump: a backward move places every child that has started.
void TweenEngine::Seek(TweenRecord& s, int loop, double pos, bool callbacks) {
  const double d = s.duration;
  bool restart = s.loopType == LoopType::Restart;
  // For loops of 2 s with restart, going from 1.5 in loop 0 to 0.5 in loop 1 moves 1.5 to 2, jumps
  // silently to 0, then moves from -1 to 0.5. A callback may end the sequence on the way, so the
  // state is checked each time round.
  while (s.lastLoop < loop && s.state == State::Alive) {
    Move(s, s.lastPos, Backward(s, s.lastLoop) ? 0 : d, callbacks);
    ++s.lastLoop;
    if (restart) {
      Move(s, d, 0, false);
      // Below 0 again, so a callback at position 0 runs in every loop.
      s.lastPos = -1;
    } else {
      s.lastPos = Backward(s, s.lastLoop) ? d : 0;
    }
  }
  while (s.lastLoop > loop && s.state == State::Alive) {
    Move(s, s.lastPos, Backward(s, s.lastLoop) ? d : 0, callbacks);
    --s.lastLoop;
    // An earlier loop is entered at its end, which is position d for a forward loop and 0 for a
    // backward one.
    s.lastPos = restart || !Backward(s, s.lastLoop) ? d : 0;
  }
  if (s.state == State::Alive) Move(s, s.lastPos, pos, callbacks);
  s.lastPos = pos;
}

// Moves the sequence's timeline from one position to another within a loop: forward in the
// order things were added, backward in reverse. Callbacks run when their position is passed.
void TweenEngine::Move(TweenRecord& s, double from, double to, bool callbacks) {
  auto step = [&](size_t i) {
    const TweenRecord::Child c = s.cold->children[i];
    TweenRecord& child = At(c.index);
    if (child.kind == Kind::Callback) {
      // The position moved to counts and the one left does not. A callback at the turning point of
      // a yoyo therefore runs once: the move up to it includes it, the move away from it does not.
      bool passed = to >= from ? from < c.start && c.start <= to : to <= c.start && c.start < from;
      if (callbacks && passed && child.cold->onComplete) child.cold->onComplete();
      return;
    }
    // Going back, a child that has started is moved even when the target lies before its start:
    // the clamp gives 0, which puts its start value back.
    if (to >= from ? to < c.start : !child.started) return;  // not reached yet
    // A move past the whole child is cut to its span: for a child at 1 with a span of 2, position
    // 5 gives 2, so a long frame still leaves it at its end.
    MoveChild(child, std::clamp(to - c.start, 0.0, Span(child)), callbacks);
  };
  if (to >= from) {
    for (size_t i = 0; i < s.cold->children.size() && s.state == State::Alive; ++i) step(i);
  } else {
    // When children share a value, the one added first writes last, so its start value is the one
    // that remains.
    for (size_t i = s.cold->children.size(); i-- > 0 && s.state == State::Alive;) step(i);
  }
}

// Places a child without finishing it in the sense of Finish: autoKill is not looked at and OnKill
// does not run, because the next loop may need the child again.
void TweenEngine::MoveChild(TweenRecord& child, double local, bool callbacks) {
  if (child.state != State::Alive || TargetGone(child)) return;
  if (child.elapsed == local) return;
  child.elapsed = local;
  bool done = Evaluate(child, false, callbacks);
  if (child.state != State::Alive) return;
  // finished marks one pass over the end: OnComplete runs when it is first reached, and moving
  // back before the end arms it again.
  if (!done) {
    child.finished = false;
  } else if (!child.finished) {
    child.finished = true;
    if (callbacks && child.cold->onComplete) child.cold->onComplete();
  }
}

// --- Operations ------------------------------------------------------------------------------

void TweenEngine::Kill(TweenRecord& r, bool complete) {
  if (complete) Complete(r);
  // Complete may have ended the tween through autoKill; End then returns at once, so OnKill does
  // not run twice.
  Guarded(r, [&] { End(r, true); });
}

void TweenEngine::Complete(TweenRecord& r) {
  if (r.state != State::Alive || r.finished || TargetGone(r)) return;
  Guarded(r, [&] {
    // Evaluating to the end ignores the delay and starts a tween that had not started. A sequence
    // walks through its remaining loops, running their callbacks.
    Evaluate(r, true, true);
    if (r.state == State::Alive) Finish(r);
  });
}

void TweenEngine::Rewind(TweenRecord& r) {
  if (TargetGone(r)) return;
  Guarded(r, [&] {
    // A tween that has not started has placed nothing, so there is nothing to put back.
    if (r.started) {
      if (r.kind == Kind::Sequence) {
        Seek(r, 0, 0, false);
        // Seek left it at 0, where a callback at position 0 would not count as passed on the next
        // run.
        r.lastPos = -1;
      } else {
        Apply(r, 0);
      }
    }
    // Putting the values back calls setters, which may have ended the tween.
    if (r.state != State::Alive) return;
    r.elapsed = 0;
    r.finished = false;
    r.playing = false;
  });
}

void TweenEngine::Restart(TweenRecord& r) {
  Rewind(r);
  if (r.state == State::Alive) r.playing = true;
}

void TweenEngine::From(TweenRecord& r) {
  if (TargetGone(r)) return;
  // Once time has passed, the object may no longer hold the value the tween should end at.
  if (r.kind != Kind::Value || r.elapsed > 0 || r.finished) {
    Log::Warning("From() ignored: the " + Describe(r) + " has already run");
    return;
  }
  Guarded(r, [&] {
    // The ends are fixed now instead of at Startup: with a current value of 5 and a given 2, it
    // runs from 2 to 5. Setting started keeps Startup from reading them again, and the start value
    // shows even during the delay.
    r.end = r.cold->getter();
    r.start = Resolve(r, r.end);
    r.from = true;
    r.started = true;
    Apply(r, 0);
  });
}

void TweenEngine::SetRelative(TweenRecord& r, bool relative) {
  r.relative = relative;
  // For a plain tween the flag is enough, since Startup reads it when it resolves the end.
  if (!r.from) return;
  Guarded(r, [&] {
    r.start = Resolve(r, r.end);  // a "from" value was placed already: place it again
    Apply(r, 0);
  });
}

void TweenEngine::SetUpdate(TweenRecord& r, TweenUpdate update) {
  if (r.update == update) return;
  // A nested tween is in no lane; its sequence's update decides when it moves.
  if (r.parent != TweenRecord::kNone) {
    r.update = update;
    return;
  }
  // The order matters: Unlist works on the lane of the old update and List on that of the new one.
  Unlist(r);
  r.update = update;
  List(r);
}

// --- Sequences -------------------------------------------------------------------------------

bool TweenEngine::Buildable(TweenRecord& s) {
  // A started sequence may already be past the new position, and the length of a nested one has
  // already been counted in its parent.
  if (s.kind == Kind::Sequence && !s.started && s.parent == TweenRecord::kNone) return true;
  Log::Warning("Cannot add to the " + Describe(s) +
               ": a sequence is built before it starts and before it goes into another");
  return false;
}

void TweenEngine::Insert(TweenRecord& s, double at, TweenRecord& tween) {
  if (!Buildable(s)) return;
  // From marks a plain tween as started without any time passing, so started rules out only
  // sequences here.
  bool fresh =
      tween.elapsed == 0 && !tween.finished && !(tween.kind == Kind::Sequence && tween.started);
  if (&tween == &s || tween.parent != TweenRecord::kNone || !fresh) {
    Log::Warning("Cannot add the " + Describe(tween) + " to the " + Describe(s) +
                 ": it has run already or is in a sequence");
    return;
  }
  // The span is multiplied by the loop count, and -1 would make it negative.
  if (tween.loops < 0) {
    Log::Warning("The " + Describe(tween) + " loops endlessly: in a sequence it plays once");
    tween.loops = 1;
  }
  // From here on the sequence moves it; left in the lane, Tick would move it as well.
  Unlist(tween);
  tween.parent = s.index;
  tween.playing = true;
  at = std::max(at, 0.0);
  s.cold->children.push_back({at, tween.index});
  s.lastInsert = at;
  // The span is counted once, now, which is why delay and loops cannot be changed afterwards. With
  // a duration of 2, a span of 3 inserted at 1 makes it 4, and a span of 0.5 leaves it at 2.
  s.duration = std::max(s.duration, at + Span(tween));
}

TweenRecord* TweenEngine::AppendCallback(TweenRecord& s) {
  if (!Buildable(s)) return nullptr;
  TweenRecord& callback = Allocate(Kind::Callback);
  callback.parent = s.index;
  // A callback sits at the current end and adds no length, so the next appended tween starts at
  // the same position.
  s.cold->children.push_back({s.duration, callback.index});
  return &callback;
}

void TweenEngine::AppendInterval(TweenRecord& s, float seconds) {
  // Only the length grows: the next Append starts later, or the sequence ends later if nothing
  // follows.
  if (Buildable(s)) s.duration += std::max(seconds, 0.0f);
}

void TweenEngine::PrependInterval(TweenRecord& s, float seconds) {
  if (!Buildable(s)) return;
  seconds = std::max(seconds, 0.0f);
  // Starts of 0 and 2 in a duration of 3 become 1 and 3 in 4 after an interval of 1. lastInsert
  // moves along, so it still marks the start of the tween added last.
  for (auto& c : s.cold->children) c.start += seconds;
  s.lastInsert += seconds;
  s.duration += seconds;
}
