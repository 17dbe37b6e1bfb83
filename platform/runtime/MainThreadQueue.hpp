#pragma once
// Work handed to the main thread from worker threads and simulated services. The frame loop
// drains it once per frame; anything may post to it from any thread, also after the engine is
// gone (posts to a closed queue are dropped), which is why workers hold it by shared_ptr.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class MainThreadQueue {
 public:
  using Task = std::function<void()>;

  // Returns false (and drops the task) once the queue is closed.
  bool Post(Task task);
  // Runs every task posted before the call, in posting order. A task that throws is logged and
  // the rest still run. Tasks posted while draining wait for the next drain.
  void Drain();
  void Close();
  bool Closed() const;
  size_t Pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Task> tasks_;
  bool closed_ = false;
};

using MainThreadQueuePtr = std::shared_ptr<MainThreadQueue>;
