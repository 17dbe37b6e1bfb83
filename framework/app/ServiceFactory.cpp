/*
 * Handles the registry operations that sweep over all shared instances: one empties it down to the
 * multi-scene ones, the other starts their scene routines. The registry belongs to the running
 * engine.
 */
#include "framework/app/ServiceFactory.hpp"

#include <utility>

#include "platform/engine/Engine.hpp"

namespace Korvan {

ServiceFactory& ServiceFactory::Instance() { return Engine::Current().moduleStates().Of<ServiceFactory>(); }

void ServiceFactory::Reset() {
  // A type's instance and its mapping are always stored together.
  std::vector<std::pair<std::type_index, std::pair<Held, Maker>>> kept;
  // Copied before the clears, because the copy is what keeps an owned object alive through them.
  for (auto& [type, held] : singletonInstances_)
    if (held.multiScene && !held.Gone()) kept.push_back({type, {held, singletons_.at(type)}});
  singletons_.clear();
  transients_.clear();
  singletonInstances_.clear();
  for (auto& [type, entry] : kept) {
    singletonInstances_.insert_or_assign(type, std::move(entry.first));
    singletons_.insert_or_assign(type, entry.second);
  }
}

void ServiceFactory::HandleNewSceneLoaded() {
  // Plain objects have no component to run a routine on and are passed over.
  for (auto& [type, held] : singletonInstances_)
    if (held.multiScene && held.component)
      held.component->StartRoutine(held.multiScene->HandleNewSceneLoaded());
}

}  // namespace Korvan
