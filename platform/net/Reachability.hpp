#pragma once
// Whether the network can be reached. Set by the headless script and the simulation file, read by
// the HTTP client from any thread; reachable until told otherwise.

#include <atomic>

class Reachability {
 public:
  bool Reachable() const { return reachable_.load(std::memory_order_relaxed); }
  void SetReachable(bool reachable) { reachable_.store(reachable, std::memory_order_relaxed); }

 private:
  std::atomic<bool> reachable_{true};
};
