/*
 * Collects functions during static initialisation and runs them at each engine start; the list is
 * kept afterwards.
 */
#include "platform/runtime/StartHooks.hpp"

#include <exception>
#include <string>
#include <vector>

#include "platform/log/Log.hpp"

namespace {
std::vector<std::function<void()>>& Hooks() {
  // Built on first use, so Add works from any static initialiser, whatever order the source files
  // are initialised in.
  static std::vector<std::function<void()>> hooks;
  return hooks;
}
}  // namespace

bool StartHooks::Add(std::function<void()> hook) {
  Hooks().push_back(std::move(hook));
  return true;
}

void StartHooks::RunAll() {
  for (auto& hook : Hooks()) {
    try {
      hook();
    } catch (const std::exception& e) {
      Log::Error(std::string("Exception in a start hook: ") + e.what());
    }
  }
}
