#pragma once
// The framework's entry point: runs when each engine starts, before its first scene loads.

namespace Korvan {

class ApplicationStart {
 public:
  static void OnStartBeforeSceneLoad();
  // Registers the message bus, and on every scene unload drops its handlers and resets the
  // service registry.
  static void RegisterSceneEvent();
};

}  // namespace Korvan
