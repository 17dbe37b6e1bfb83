#pragma once
// Tap the right objects: every tap on a listed object marks it (when it is a right one), shows
// the star effect on it and runs its reactions; a tap on empty ground inside the play area is a
// failure. Won when every listed object is marked, or one with isAny, delayWin seconds later.
#include <memory>

#include "levels/MarkedLevel.hpp"
#include "platform/content/Template.hpp"

// A tappable object (it carries the 2D collision shape); a wrong answer when not correctable.
struct PickItemEntry : MarkedEntry {
  Ref<GameObject> item;

  static void Reflect(StructBuilder<PickItemEntry>& s);
};

class LevelPickItem : public MarkedLevel<PickItemEntry> {
 public:
  // The star effect, loaded when the level begins.
  std::shared_ptr<const Template> vfx;
  bool canChoose = true;

  LevelPickItem() { levelType = LevelType::Click; }

  void BeginLevel() override;
  void Check();
  // Blocks taps for `duration` seconds (real time), for authored events during an animation.
  void SetDelayChoose(float duration);

  static void Reflect(TypeBuilder<LevelPickItem>& t);

 protected:
  void Update() override;

 private:
  void Tap(Data& entry);
};
