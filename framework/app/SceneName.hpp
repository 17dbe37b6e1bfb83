#pragma once
// The app's scenes. A scene loads by the name of its value; the values are the scenes' build
// positions (Init loads position 1, the game scene).

#include <string>
#include <string_view>
#include <utility>

namespace Korvan {

enum class SceneName { Preload = 0, Main = 1, Menu = 2 };

// "Preload", "Main", "Menu"; empty for a value outside the enumeration.
std::string SceneNameText(SceneName scene);

}  // namespace Korvan

template <typename E>
struct EnumNames;

// Authored by name ("Main") or by value.
template <>
struct EnumNames<Korvan::SceneName> {
  static constexpr std::pair<std::string_view, Korvan::SceneName> values[] = {
      {"Preload", Korvan::SceneName::Preload},
      {"Main", Korvan::SceneName::Main},
      {"Menu", Korvan::SceneName::Menu},
  };
};
