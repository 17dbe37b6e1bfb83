/*
 * Delivers simulated answers by letting an engine timer post them to the main-thread queue, and
 * picks the clock that the simulated device reads.
 */
#include "platform/sdk/ServiceClock.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/sdk/SdkRecord.hpp"

namespace ServiceClock {

namespace {
constexpr double kHeadlessEpoch = 1767225600;  // 2026-01-01 00:00 UTC
}

void AnswerAfter(Engine& engine, double seconds, std::function<void()> answer) {
  // Held weakly: an answer that falls due after the queue is gone is dropped.
  std::weak_ptr<MainThreadQueue> queue = engine.mainThread();
  engine.timerStreams().Add(static_cast<float>(seconds), 0, false, TimerClock::Realtime,
                            [queue, answer = std::move(answer)](long) {
                              if (auto q = queue.lock()) q->Post(answer);
                            },
                            nullptr);
}

double DeviceSeconds(Engine& engine) {
  // 2.5 seconds into a headless run this gives 1767225602.5.
  if (engine.settings().headless) return kHeadlessEpoch + engine.time().realtimeSinceStartup();
  return SdkRecord::WallSeconds();
}

}  // namespace ServiceClock
