// A component's own routines, run by the engine's scheduler. Defined here rather than with
// Component, so the runtime below knows nothing of the scheduler.

#include "platform/routine/RoutineScheduler.hpp"
#include "platform/runtime/Ambient.hpp"
#include "platform/runtime/Component.hpp"

RoutineHandle Component::StartRoutine(Routine routine) {
  return Ambient<RoutineScheduler>::Get().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) { Ambient<RoutineScheduler>::Get().Stop(handle); }

void Component::StopAllRoutines() { Ambient<RoutineScheduler>::Get().StopAll(*this); }
