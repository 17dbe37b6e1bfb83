#pragma once
// The HUD's tool icon: shows the picture of the current level's kind.

#include <vector>

#include "core/LevelType.hpp"
#include "ui/UIPopup.hpp"

template <typename S>
class StructBuilder;

class Tool : public UIPopup {
 public:
  struct Data {
    LevelType levelType = LevelType::Erase;
    Ref<GameObject> graphic;
    static void Reflect(StructBuilder<Data>& s);
  };
  std::vector<Data> data;

  // parameters[0] is the level's LevelType.
  UIPopup* Init(const std::vector<std::any>& parameters) override;

  static void Reflect(TypeBuilder<Tool>& t);
};
