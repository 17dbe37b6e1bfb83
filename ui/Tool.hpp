#pragma once
// The HUD's tool icon: names the gesture the current level asks for, by the level's kind. Swipe
// levels carry DragAndDrop, yet dragging does nothing there: they have a tag of their own.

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
  // Shown in place of the kind's icon when the level asks for a swipe.
  Ref<GameObject> swipe;

  // parameters[0] is the level's LevelType; parameters[1], when given, is true for a level that
  // asks for a swipe.
  UIPopup* Init(const std::vector<std::any>& parameters) override;

  static void Reflect(TypeBuilder<Tool>& t);
};
