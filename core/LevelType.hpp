#pragma once
// The kind of a level; it picks the HUD's tool icon.

#include <string_view>
#include <utility>

enum class LevelType { Erase = 0, Find = 1, DragAndDrop = 2, Draw = 3, ChooseCorrect = 4, Click = 5 };

template <typename E>
struct EnumNames;

// Authored by name ("ChooseCorrect") or by value.
template <>
struct EnumNames<LevelType> {
  static constexpr std::pair<std::string_view, LevelType> values[] = {
      {"Erase", LevelType::Erase}, {"Find", LevelType::Find},
      {"DragAndDrop", LevelType::DragAndDrop}, {"Draw", LevelType::Draw},
      {"ChooseCorrect", LevelType::ChooseCorrect}, {"Click", LevelType::Click},
  };
};
