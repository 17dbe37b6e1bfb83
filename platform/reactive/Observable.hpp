#pragma once
// Timer streams: Observable::Timer fires once after a delay, Observable::Interval every period.
// Subscriptions are disposable and can be tied to a component, ending when it is destroyed.

#include <functional>
#include <memory>
#include <vector>

#include "platform/runtime/Object.hpp"

class Component;
class TimeState;

enum class TimerClock { Scaled, Unscaled, Realtime };

class Subscription {
 public:
  Subscription() = default;
  void Dispose();
  bool IsDisposed() const;
  // Disposes the subscription when the component is destroyed.
  Subscription& AddTo(Component& owner);

 private:
  friend class TimerStreams;
  struct State {
    bool disposed = false;
    Ref<Component> owner;
    bool tied = false;
  };
  explicit Subscription(std::shared_ptr<State> s) : state_(std::move(s)) {}
  std::shared_ptr<State> state_;
};

class Observable {
 public:
  static Observable Timer(float seconds, TimerClock clock = TimerClock::Scaled);
  static Observable Interval(float seconds, TimerClock clock = TimerClock::Scaled);

  // onNext gets the tick number (0 for a timer); onCompleted runs after a timer's one tick.
  Subscription Subscribe(std::function<void(long)> onNext, std::function<void()> onCompleted = {}) const;

 private:
  Observable(float due, float period, bool repeats, TimerClock clock)
      : due_(due), period_(period), repeats_(repeats), clock_(clock) {}
  float due_;
  float period_;
  bool repeats_;
  TimerClock clock_;
};

// The engine's list of live timer streams, advanced once per frame.
class TimerStreams {
 public:
  explicit TimerStreams(const TimeState& time) : time_(time) {}
  // A stream that does not repeat fires once and completes.
  Subscription Add(float due, float period, bool repeats, TimerClock clock,
                   std::function<void(long)> onNext, std::function<void()> onCompleted);
  void Tick();
  size_t Live() const { return streams_.size(); }

 private:
  struct Stream {
    std::shared_ptr<Subscription::State> state;
    TimerClock clock;
    double next;
    double period;
    bool repeats;
    long count = 0;
    std::function<void(long)> onNext;
    std::function<void()> onCompleted;
  };
  double Now(TimerClock clock) const;
  const TimeState& time_;
  std::vector<Stream> streams_;
};
