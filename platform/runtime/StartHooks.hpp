#pragma once
// Functions that run each time an engine starts, before its first scene loads. Modules register
// them from a static initialiser:
//
//   RUN_AT_START(Zevra::Common::Timer::OnLoad);

#include <functional>

class StartHooks {
 public:
  static bool Add(std::function<void()> hook);
  // Runs every hook in registration order; an exception is logged and the others still run.
  static void RunAll();
};

#define RIDDLET_CONCAT_INNER(a, b) a##b
#define RIDDLET_CONCAT(a, b) RIDDLET_CONCAT_INNER(a, b)
#define RUN_AT_START(fn) \
  static const bool RIDDLET_CONCAT(riddletStartHook_, __LINE__) = ::StartHooks::Add([] { fn(); })
