#pragma once
// The developer's level-select panel: one list entry per level template of the catalogue; tapping
// one jumps straight to that level and closes the panel.

#include <memory>

#include "core/LevelTable.hpp"
#include "platform/runtime/Component.hpp"
#include "platform/ui/ScrollList.hpp"

template <typename T>
class TypeBuilder;

class CheatPopup : public Behaviour {
 public:
  static constexpr const char* kTemplate = "UI/CheatPopup";

  Ref<ScrollList> Scroll;
  std::shared_ptr<const LevelTable> levelTable;

  static void Reflect(TypeBuilder<CheatPopup>& t);

 protected:
  void Start() override;

 private:
  void FillItem(GameObject& item, int index);
};
