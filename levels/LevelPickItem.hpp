#pragma once
// Tap the right objects: every tap on a listed object marks it (when it is a right one), shows
// the star effect on it and runs its reactions; a tap on empty ground inside the play area is a
// failure. Won when every listed object is marked, or one with isAny, delayWin seconds later.
#include <memory>
#include <vector>

#include "core/LevelBase.hpp"
#include "levels/Mechanics.hpp"
#include "platform/content/Template.hpp"

template <typename S>
class StructBuilder;

class LevelPickItem : public LevelBase {
 public:
  // A tappable object (it carries the 2D collision shape); a wrong answer when not correctable.
  struct Data : MarkedEntry {
    Ref<GameObject> item;

    static void Reflect(StructBuilder<Data>& s);
  };
  using WinData = MarkedWinData;

  std::vector<Data> data;
  // The entry being handled during a tap; points into `data`.
  Data* currentData = nullptr;
  bool isWin = false;
  WinData winData;
  // The star effect, loaded when the level begins.
  std::shared_ptr<const Template> vfx;
  bool isAny = false;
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
