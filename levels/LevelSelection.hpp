#pragma once
// Tap the right answer: any item marked correct wins, or, in sequence mode, every item in the
// order of selectionItem. Wrong taps cost a failure haptic and the wrong-answer sound only.
#include <vector>

#include "core/DataAnimation.hpp"
#include "core/LevelBase.hpp"
#include "levels/SelectItem.hpp"
#include "platform/content/AuthoredEvent.hpp"

template <typename S>
class StructBuilder;

class LevelSelection : public LevelBase {
 public:
  // What the level shows once won.
  struct WinData {
    std::vector<DataAnimation> dataAnimation;
    AuthoredEvent onComplete;

    void Invoke() const;
    static void Reflect(StructBuilder<WinData>& s);
  };

  // An item's index is its place in the sequence.
  std::vector<Ref<SelectItem>> selectionItem;
  WinData winData;
  bool isSequence = false;
  // Sequence mode: the index of the item expected next.
  int currentIndex = 0;

  LevelSelection() { levelType = LevelType::ChooseCorrect; }

  void BeginLevel() override;
  // Judges one tap: `b` is the item's isCorrect, `index` its place in selectionItem.
  void Check(bool b, int index);
  // Authoring aid: every SelectItem of the scene, in the order the scene lists them.
  void FindButton();

  static void Reflect(TypeBuilder<LevelSelection>& t);

 private:
  void StopItems();
  // After delayWin seconds of real time; `haptic` adds the soft impact before the completion.
  void ScheduleWin(bool haptic);

  // Authored events may switch items back on; the level still completes once.
  bool winScheduled_ = false;
};
