/*
 * Runs delayed and repeating callbacks on the engine's clocks. Subscribe turns an Observable's
 * settings into a stream in TimerStreams, and the returned Subscription shares a State with that
 * stream. Dispose and AddTo only change this State; Tick reads it before firing and drops ended
 * streams after the pass.
 */
#include "platform/reactive/Observable.hpp"

#include <exception>

#include "platform/log/Log.hpp"
#include "platform/runtime/Component.hpp"
#include "platform/runtime/Time.hpp"
#include "platform/runtime/Ambient.hpp"

void Subscription::Dispose() {
  if (state_) state_->disposed = true;
}

bool Subscription::IsDisposed() const { return !state_ || state_->disposed; }

Subscription& Subscription::AddTo(Component& owner) {
  if (state_) {
    state_->owner = Ref<Component>(&owner);
    state_->tied = true;
  }
  return *this;
}

Observable Observable::Timer(float seconds, TimerClock clock) { return {seconds, 0, false, clock}; }

// An interval of 0 ticks every frame.
Observable Observable::Interval(float seconds, TimerClock clock) { return {seconds, seconds, true, clock}; }

Subscription Observable::Subscribe(std::function<void(long)> onNext,
                                   std::function<void()> onCompleted) const {
  return Ambient<TimerStreams>::Get().Add(due_, period_, repeats_, clock_, std::move(onNext),
                                               std::move(onCompleted));
}

double TimerStreams::Now(TimerClock clock) const {
  switch (clock) {
    case TimerClock::Scaled: return time_.time();
    case TimerClock::Unscaled: return time_.unscaledTime();
    case TimerClock::Realtime: return time_.realtimeSinceStartup();
  }
  return time_.time();
}

Subscription TimerStreams::Add(float due, float period, bool repeats, TimerClock clock,
                               std::function<void(long)> onNext, std::function<void()> onCompleted) {
  auto state = std::make_shared<Subscription::State>();
  streams_.push_back(
      {state, clock, Now(clock) + due, period, repeats, 0, std::move(onNext), std::move(onCompleted)});
  return Subscription(state);
}

void TimerStreams::Tick() {
  // Absorbs rounding in the summed times, so a tick due exactly now does not slip to the next
  // frame.
  constexpr double kSlack = 1e-9;
  size_t count = streams_.size();  // streams subscribed during the pass start next frame
  for (size_t i = 0; i < count; ++i) {
    Stream& s = streams_[i];
    if (s.state->tied && !s.state->owner) s.state->disposed = true;
    if (s.state->disposed || Now(s.clock) + kSlack < s.next) continue;
    long tick = s.count++;
    bool once = !s.repeats;
    // Ended before its callbacks run, so a timer that throws does not fire again. An interval
    // steps from its due time, not from now: due at 1.0 with period 0.5 and run at 1.2, it is next
    // due at 1.5.
    if (once) s.state->disposed = true;
    else s.next += s.period;
    auto onNext = s.onNext;  // the vector may grow while it runs
    auto onCompleted = once ? s.onCompleted : nullptr;
    // An exception ends only this stream's turn, and one from onNext skips onCompleted.
    try {
      if (onNext) onNext(tick);
      if (onCompleted) onCompleted();
    } catch (const std::exception& e) {
      Log::Error(std::string("Exception in a timer stream: ") + e.what());
    } catch (...) {
      Log::Error("Exception in a timer stream");
    }
  }
  // Erased after the loop, because removal during it would shift the indices.
  std::erase_if(streams_, [](const Stream& s) { return s.state->disposed; });
}
