#pragma once
// The instance of a service that static entry points (Time, Input, Prefs, Tweens, ...) act on.
// The engine binds each service it composes while it runs, so a module sees only the service it
// owns and never the engine above it.
//
//   Ambient<TimeState>::Binding bound(time);   // in the composer
//   Ambient<TimeState>::Get().deltaTime();     // in the module

#include <stdexcept>

#include "platform/runtime/TypeName.hpp"

template <typename T>
class Ambient {
 public:
  static T& Get() {
    if (!current_) throw std::logic_error("no " + TypeNameOf<T>() + " is bound: no engine is running");
    return *current_;
  }
  static T* Find() { return current_; }

  // Binds `service` until destroyed, then brings back the one bound before (engines nest in
  // tests and tools).
  class Binding {
   public:
    explicit Binding(T& service) : previous_(current_) { current_ = &service; }
    ~Binding() { current_ = previous_; }
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;

   private:
    T* previous_;
  };

 private:
  static inline T* current_ = nullptr;
};
