/*
 * Gives the scroll list its size and fill callbacks and then the number of catalogue entries. The
 * list asks FillItem to dress an item for an index, and that same index goes to LevelManager when
 * the item is tapped.
 */
#include "ui/CheatPopup.hpp"

#include <cmath>

#include "core/LevelManager.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/log/Log.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

namespace {

constexpr float kItemHeight = 150;
constexpr float kItemWidth = 800;

// The catalogue name without "Level": the number the level has in the catalogue.
std::string CatalogueNumber(std::string name) {
  // Erasing moves the rest of the name left, so the search goes on from the same position.
  // "Level12" becomes "12".
  for (size_t at = name.find("Level"); at != std::string::npos; at = name.find("Level", at))
    name.erase(at, 5);
  return name;
}

}  // namespace

void CheatPopup::Start() {
  if (!Scroll || !levelTable) {
    Log::Error("CheatPopup on '" + name() + "': " + (Scroll ? "no level catalogue" : "no list") +
               "; the panel stays empty");
    return;
  }
  Scroll->itemHeight = [](int) { return kItemHeight; };
  // The cast drops the fraction of the sine: for index 1, 0.84 becomes 0 and the width is 800.
  Scroll->itemWidth = [](int i) { return static_cast<float>(static_cast<int>(std::sin(i)) + kItemWidth); };
  Scroll->fillItem = [this](GameObject& item, int index) { FillItem(item, index); };
  Scroll->Initialize(static_cast<int>(levelTable->levelPrefabs.size()));
}

void CheatPopup::FillItem(GameObject& item, int index) {
  Button* button = item.GetComponentInChildren<Button>();
  Text* label = item.GetComponentInChildren<Text>();
  if (!button || !label) {
    Log::Error("CheatPopup on '" + name() + "': the list item '" + item.name() +
               "' needs a button and a text label");
    return;
  }
  // An item can be filled again for another index; an old listener left in place would also jump
  // to the earlier level.
  button->onClick.RemoveAllListeners();
  Ref<CheatPopup> self(this);
  button->onClick.AddListener([self, index] {
    LevelManager::Instance()->JumpToLevel(index);
    // Checked because the panel may be gone by the time the jump returns.
    if (self) self->gameObject().SetActive(false);
  });
  // The index counts from 0 and the label from 1: index 4 reads "Level 5".
  std::string shown = "Level " + std::to_string(index + 1);
  label->text = shown + "<size=30>( level in doc:" +
                CatalogueNumber(levelTable->levelPrefabs[static_cast<size_t>(index)]) + ")";
  // Named after what it shows, so a script can press one entry.
  item.SetName(shown);
}

void CheatPopup::Reflect(TypeBuilder<CheatPopup>& t) {
  t.Field("Scroll", &CheatPopup::Scroll).Field("levelTable", &CheatPopup::levelTable);
}

REGISTER_COMPONENT(CheatPopup)
