/*
 * Keeps one popup manager pointer for each running engine, which the driver and level flow reach
 * through Current; the pointer is not owned.
 */
#include "core/GameScreens.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"

namespace {

// One per running game.
struct InstalledScreens {
  GameScreens* screens = nullptr;
};

InstalledScreens& Installed() { return Engine::Current().moduleStates().Of<InstalledScreens>(); }

}  // namespace

GameScreens* GameScreens::Current() {
  GameScreens* screens = Installed().screens;
  if (!screens) Log::Warning("No popup manager in the scene: nothing is shown");
  return screens;
}

void GameScreens::Install(GameScreens* screens) { Installed().screens = screens; }

void GameScreens::Uninstall(GameScreens* screens) {
  // Clears only its own entry: if B was installed after A, uninstalling A leaves B in place.
  if (Installed().screens == screens) Installed().screens = nullptr;
}
