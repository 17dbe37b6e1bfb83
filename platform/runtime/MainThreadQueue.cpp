/*
 * Passes tasks from any thread to the one that drains, with a mutex guarding the list and the
 * closed flag.
 */
#include "platform/runtime/MainThreadQueue.hpp"

#include <exception>
#include <string>

#include "platform/log/Log.hpp"

bool MainThreadQueue::Post(Task task) {
  std::lock_guard lock(mutex_);
  if (closed_) return false;
  tasks_.push_back(std::move(task));
  return true;
}

void MainThreadQueue::Drain() {
  std::vector<Task> batch;
  {
    std::lock_guard lock(mutex_);
    // Taking the whole list under the lock and running it unlocked lets a task call Post without
    // deadlocking on the non-recursive mutex.
    batch.swap(tasks_);
  }
  for (auto& task : batch) {
    try {
      task();
    } catch (const std::exception& e) {
      Log::Error(std::string("Exception in a main-thread task: ") + e.what());
    } catch (...) {
      Log::Error("Exception in a main-thread task");
    }
  }
}

void MainThreadQueue::Close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  // Drops what is still waiting; a batch Drain has already taken runs on.
  tasks_.clear();
}

bool MainThreadQueue::Closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return tasks_.size();
}
