/*
 * Searches the EnumNames table by value, so a new scene needs an entry there.
 */
#include "framework/app/SceneName.hpp"

namespace Korvan {

std::string SceneNameText(SceneName scene) {
  for (const auto& [name, value] : EnumNames<SceneName>::values)
    if (value == scene) return std::string(name);
  return {};
}

}  // namespace Korvan
