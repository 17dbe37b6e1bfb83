#pragma once
// When the simulated outside services answer, and what time their device reads. Answers come
// through the main-thread queue at a moment of the engine's clock, never on a thread's timing,
// so a headless run answers in the same frame every time.

#include <functional>

class Engine;

namespace ServiceClock {

// Runs `answer` on the main thread, in the queue drain of the first frame at least `seconds`
// after now (this frame's drain for 0).
void AnswerAfter(Engine& engine, double seconds, std::function<void()> answer);
// Seconds since the epoch as the simulated device tells them: the wall clock in the window; a
// fixed day plus the run's time headless, so that nothing that depends on it changes between
// runs.
double DeviceSeconds(Engine& engine);

}  // namespace ServiceClock
