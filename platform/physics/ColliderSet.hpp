#pragma once
// The colliders of one kind that are active and enabled in a running engine, in the order they
// were enabled. Colliders join in OnEnable and leave in OnDisable, so queries never scan the
// whole world; the version tells a cache that the set changed.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/engine/Engine.hpp"

template <typename C>
class ColliderSet {
 public:
  // The set of the running engine.
  static ColliderSet& Current() { return Engine::Current().services().Get<ColliderSet>(); }

  void Add(C* collider) {
    colliders_.push_back(collider);
    ++version_;
  }
  void Remove(C* collider) {
    std::erase(colliders_, collider);
    ++version_;
  }
  // May hold colliders destroyed this frame: they leave at the end of the frame.
  const std::vector<C*>& colliders() const { return colliders_; }
  uint64_t version() const { return version_; }

 private:
  std::vector<C*> colliders_;
  uint64_t version_ = 0;
};
