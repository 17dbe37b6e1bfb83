/*
 * Spreads the jobs of one round over a fixed set of threads and the calling thread. Run publishes
 * the job, its count and a new round number under mutex_, wakes the threads and takes indices
 * beside them through Drain, which hands out each index once. It returns only when every thread
 * has reported back, since job_ merely points at the caller's function.
 */
#include "platform/render/DrawWorkers.hpp"

#include <algorithm>

#if defined(__linux__)
#include <sched.h>
#endif

#if !defined(__EMSCRIPTEN__)
namespace {

// The cores this process may run on (a pinned run has fewer than the machine).
int Cores() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
  // This may be 0 when the number is unknown; Shared then clamps -1 to no workers.
  return static_cast<int>(std::thread::hardware_concurrency());
}

}  // namespace
#endif

DrawWorkers& DrawWorkers::Shared() {
#if defined(__EMSCRIPTEN__)
  static DrawWorkers workers(0);
#else
  // Memory bandwidth, not cores, bounds a redraw: past four threads little is gained.
  static DrawWorkers workers(std::clamp(Cores() - 1, 0, 3));
#endif
  return workers;
}

DrawWorkers::DrawWorkers(int workers) {
  for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
}

DrawWorkers::~DrawWorkers() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void DrawWorkers::Run(int count, const std::function<void(int)>& job) {
  if (workers_.empty() || count <= 1) {
    for (int i = 0; i < count; ++i) job(i);
    return;
  }
  std::lock_guard run(runs_);
  {
    std::lock_guard lock(mutex_);
    job_ = &job;
    count_ = count;
    next_ = 0;
    // Counts threads, not jobs: even one that finds no index left must report before job_ may
    // change.
    working_ = static_cast<int>(workers_.size());
    ++round_;
  }
  wake_.notify_all();
  Drain(job, count);
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [this] { return working_ == 0; });
  job_ = nullptr;
}

void DrawWorkers::Drain(const std::function<void(int)>& job, int count) {
  for (;;) {
    int i;
    {
      std::lock_guard lock(mutex_);
      if (next_ >= count) return;
      i = next_++;
    }
    job(i);
  }
}

void DrawWorkers::Work() {
  uint64_t seen = 0;
  for (;;) {
    const std::function<void(int)>* job;
    int count;
    {
      std::unique_lock lock(mutex_);
      // Comparing rounds lets a thread join each round once and sleep again after a spurious wake.
      wake_.wait(lock, [&] { return stop_ || round_ != seen; });
      if (stop_) return;
      seen = round_;
      job = job_;
      count = count_;
    }
    Drain(*job, count);
    {
      std::lock_guard lock(mutex_);
      --working_;
    }
    finished_.notify_one();
  }
}
