#pragma once
// Threads that draw the bands of a large redraw beside the main thread. Each band is drawn whole
// by one thread, in draw order, and the bands do not overlap, so a frame has the same pixels
// whatever the number of threads and however they are timed. The page has no threads: there
// every band is drawn on the calling thread.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class DrawWorkers {
 public:
  // The process's workers, started on first use (a few, as the machine has cores).
  static DrawWorkers& Shared();
  explicit DrawWorkers(int workers);
  ~DrawWorkers();
  DrawWorkers(const DrawWorkers&) = delete;
  DrawWorkers& operator=(const DrawWorkers&) = delete;

  // The workers and the calling thread.
  int threads() const { return static_cast<int>(workers_.size()) + 1; }
  // Calls job(i) once for every i in [0, count), on the workers and the calling thread; returns
  // when all have returned.
  void Run(int count, const std::function<void(int)>& job);

 private:
  void Work();
  // Takes and runs jobs of the current round until none is left.
  void Drain(const std::function<void(int)>& job, int count);

  std::mutex runs_;  // one round at a time
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  const std::function<void(int)>* job_ = nullptr;
  int count_ = 0, next_ = 0, working_ = 0;
  uint64_t round_ = 0;
  bool stop_ = false;
  std::vector<std::thread> workers_;
};
