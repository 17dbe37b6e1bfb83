#pragma once
// A level whose right moves mark entries (pick-item and swipe levels): won once every entry is
// marked, or one with isAny, delayWin seconds after the mark that completes it.
#include <vector>

#include "core/LevelBase.hpp"
#include "levels/Mechanics.hpp"
#include "levels/MissMark.hpp"
#include "platform/content/Reflect.hpp"

template <typename Entry>
class MarkedLevel : public LevelBase {
 public:
  using Data = Entry;
  using WinData = MarkedWinData;

  std::vector<Data> data;
  // The entry being handled; points into `data`.
  Data* currentData = nullptr;
  bool isWin = false;
  WinData winData;
  bool isAny = false;
  // Shown where a touch found nothing to act on.
  MissMark miss;

  static void Reflect(TypeBuilder<MarkedLevel>& t) {
    t.template Base<LevelBase>()
        .Field("data", &MarkedLevel::data)
        .Field("winData", &MarkedLevel::winData)
        .Field("isAny", &MarkedLevel::isAny);
  }

 protected:
  // Wins (once) when the marks are complete.
  void CheckWin() {
    if (isWin || !Mechanics::Solved(data, isAny, [](const Data& e) { return e.IsCorrect(); })) return;
    isWin = true;
    Mechanics::AfterDelay(*this, delayWin, [](MarkedLevel& level) {
      level.winData.InvokeWin();
      level.CompleteLevel();
    });
  }
};
