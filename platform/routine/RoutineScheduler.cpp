/*
 * Runs coroutines step by step: a co_await stores its condition in the routine's promise, and
 * ResumeDue tests that condition on later passes and resumes the routine once it holds. Step
 * publishes the running scheduler and owner in thread-local variables, from which the awaits take
 * the clock and the owner for inner routines. Ending a routine just marks its entry; Collect
 * destroys the frame once depth_ is back to 0.
 */
#include "platform/routine/RoutineScheduler.hpp"

#include <stdexcept>

#include "platform/log/Log.hpp"
#include "platform/runtime/Component.hpp"
#include "platform/runtime/Time.hpp"

namespace {

thread_local RoutineScheduler* active = nullptr;
thread_local Component* activeOwner = nullptr;
constexpr double kTimeSlack = 1e-9;  // sums of 1/60 s must not make a wait one frame late

RoutineScheduler& ActiveOrThrow() {
  if (!active) throw std::logic_error("a routine waited outside the routine scheduler");
  return *active;
}

std::string Describe(const Ref<Component>& owner) {
  Component* c = owner.get();
  return c ? c->TypeName() + " on '" + c->name() + "'" : std::string("a destroyed component");
}

}  // namespace

using Suspend = Routine::promise_type::Suspend;

Suspend Routine::promise_type::await_transform(NextFrame) {
  wait.what = Wait::Frame{ActiveOrThrow().time().frameCount()};
  return {};
}

// At time 10.0, a wait of 0.25 is over at 10.25. The frame number is kept as well, so a wait of 0
// still lasts until the next frame.
Suspend Routine::promise_type::await_transform(WaitForSeconds w) {
  const TimeState& t = ActiveOrThrow().time();
  wait.what = Wait::GameTime{t.frameCount(), t.time() + w.seconds};
  return {};
}

Suspend Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  const TimeState& t = ActiveOrThrow().time();
  wait.what = Wait::RealTime{t.frameCount(), t.realtimeSinceStartup() + w.seconds};
  return {};
}

// A predicate that is already true still suspends the routine, as it is first tested in a
// scheduler pass.
Suspend Routine::promise_type::await_transform(WaitUntil w) {
  wait.what = Wait::Until{std::move(w.predicate)};
  return {};
}

Suspend Routine::promise_type::await_transform(WaitWhile w) {
  wait.what = Wait::Until{[p = std::move(w.predicate)] { return !p(); }};
  return {};
}

// Start runs the inner routine to its first wait right here, nested in the outer one's step. The
// state is null for an empty routine, which counts as finished. An exception inside ends the inner
// routine and sets done, so the outer one goes on.
Suspend Routine::promise_type::await_transform(Routine inner) {
  RoutineScheduler& scheduler = ActiveOrThrow();
  if (!activeOwner) throw std::logic_error("an inner routine needs an owner");
  RoutineHandle h = scheduler.Start(*activeOwner, std::move(inner));
  wait.what = Wait::Until{[state = h.state] { return !state || state->done; }};
  return {};
}

RoutineScheduler* RoutineScheduler::Active() { return active; }

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_)
    if (e.handle) e.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  // Copied out first, because destroying the frame below destroys the promise with it.
  auto state = h.promise().state;
  if (owner.IsDestroyed() || !owner.gameObject().activeInHierarchy()) {
    Log::Warning("Routine not started: '" + owner.name() + "' is inactive");
    h.destroy();
    state->done = true;
    return {state};
  }
  entries_.push_back({Ref<Component>(&owner), h, false});
  Step(entries_.size() - 1);
  if (depth_ == 0) Collect();
  return {state};
}

bool RoutineScheduler::Due(Entry& e) const {
  auto& what = e.handle.promise().wait.what;
  long frame = time_.frameCount();
  if (auto* f = std::get_if<Routine::Wait::Frame>(&what)) return frame > f->issuedFrame;
  if (auto* g = std::get_if<Routine::Wait::GameTime>(&what))
    return frame > g->issuedFrame && time_.time() + kTimeSlack >= g->until;
  if (auto* r = std::get_if<Routine::Wait::RealTime>(&what))
    return frame > r->issuedFrame && time_.realtimeSinceStartup() + kTimeSlack >= r->until;
  if (auto* u = std::get_if<Routine::Wait::Until>(&what)) return u->predicate();
  return true;
}

void RoutineScheduler::Step(size_t index) {
  Routine::Handle h = entries_[index].handle;
  Ref<Component> owner = entries_[index].owner;
  // Drops the finished wait, along with whatever its predicate captured, before the routine sets a
  // new one.
  h.promise().wait.what = std::monostate{};
  RoutineScheduler* outer = active;
  Component* outerOwner = activeOwner;
  active = this;
  activeOwner = owner.get();
  ++depth_;
  h.resume();
  --depth_;
  active = outer;
  activeOwner = outerOwner;

  // Looked up only after the resume: a routine started meanwhile may have made the vector
  // reallocate. The index still fits because nothing is erased while depth_ is above 0.
  Entry& e = entries_[index];
  if (auto error = h.promise().error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& ex) {
      Log::Error("Exception in a routine of " + Describe(owner) + ": " + ex.what());
    } catch (...) {
      Log::Error("Exception in a routine of " + Describe(owner));
    }
    Finish(e);
  } else if (h.done()) {
    Finish(e);
  }
}

void RoutineScheduler::Finish(Entry& e) {
  e.stopped = true;
  e.handle.promise().state->done = true;
}

// A routine may stop itself: it is marked here but runs on to its next wait, since its frame can't
// be destroyed while it executes.
void RoutineScheduler::Stop(const RoutineHandle& handle) {
  if (!handle.state) return;
  for (auto& e : entries_)
    if (!e.stopped && e.handle.promise().state == handle.state) Finish(e);
  if (depth_ == 0) Collect();
}

void RoutineScheduler::StopAll(const Component& owner) {
  for (auto& e : entries_)
    if (!e.stopped && e.owner.address() == &owner) Finish(e);
  if (depth_ == 0) Collect();
}

void RoutineScheduler::ResumeDue() {
  ++depth_;  // nothing is erased while the pass walks the list
  size_t count = entries_.size();  // routines started during the pass wait for the next frame
  for (size_t i = 0; i < count; ++i) {
    Entry& e = entries_[i];
    if (e.stopped) continue;
    Component* owner = e.owner.get();
    // Checked before the wait, so the predicate of a destroyed owner isn't called. Deactivation
    // ends the routine rather than pausing it.
    if (!owner || !owner->gameObject().activeInHierarchy()) {
      Finish(e);
      continue;
    }
    bool due = false;
    try {
      due = Due(e);
    } catch (const std::exception& ex) {
      Log::Error("Exception in the wait of a routine of " + Describe(e.owner) + ": " + ex.what());
      Finish(e);
      continue;
    }
    if (due) Step(i);
  }
  --depth_;
  if (depth_ == 0) Collect();
}

// Callers must make sure that depth_ is 0: erasing shifts the indices that Step and ResumeDue work
// with.
void RoutineScheduler::Collect() {
  std::erase_if(entries_, [](Entry& e) {
    if (!e.stopped) return false;
    e.handle.destroy();
    return true;
  });
}

size_t RoutineScheduler::Running() const {
  size_t n = 0;
  for (auto& e : entries_)
    if (!e.stopped) ++n;
  return n;
}
