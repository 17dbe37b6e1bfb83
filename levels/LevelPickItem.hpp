#pragma once
// Tap the right objects: every tap on a listed object marks it (when it is a right one), shows
// the star effect on it and runs its reactions; a tap on empty ground inside the play area is a
// failure. Won when every listed object is marked, or one with isAny, delayWin seconds later.
#include <memory>
#include <vector>

#include "core/DataAnimation.hpp"
#include "core/LevelBase.hpp"
#include "platform/content/AuthoredEvent.hpp"
#include "platform/content/Template.hpp"

template <typename S>
class StructBuilder;

class LevelPickItem : public LevelBase {
 public:
  struct Data {
    // The tappable object; it carries the 2D collision shape.
    Ref<GameObject> item;
    // A wrong answer when false: it reacts but is never marked.
    bool isCorrectable = true;
    DataAnimation anim;
    AuthoredEvent onClick;

    bool IsCorrect() const { return isCorrect_; }
    void SetCorrect();

    static void Reflect(StructBuilder<Data>& s);

   private:
    bool isCorrect_ = false;
  };

  struct WinData {
    DataAnimation dataAnimation;
    AuthoredEvent winAction;

    void InvokeWin() const;
    static void Reflect(StructBuilder<WinData>& s);
  };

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
