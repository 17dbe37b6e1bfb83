#pragma once
// Runs the started routines: each frame it resumes those whose wait is over, in start order.

#include <vector>

#include "platform/routine/Routine.hpp"
#include "platform/runtime/Object.hpp"

class Component;
class TimeState;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const TimeState& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine up to its first wait. A routine of an inactive owner does not start.
  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(const RoutineHandle& handle);
  void StopAll(const Component& owner);
  // The frame's routine pass.
  void ResumeDue();
  size_t Running() const;

  // The scheduler of the routine now running, for routines that start inner routines.
  static RoutineScheduler* Active();
  const TimeState& time() const { return time_; }

 private:
  struct Entry {
    Ref<Component> owner;
    Routine::Handle handle;
    bool stopped = false;
  };
  bool Due(Entry& e) const;
  void Step(size_t index);
  void Finish(Entry& e);
  void Collect();

  const TimeState& time_;
  std::vector<Entry> entries_;
  int depth_ = 0;  // > 0 while a routine runs: frames are then destroyed later
  Component* runningOwner_ = nullptr;
};
