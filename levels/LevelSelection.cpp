#include "levels/LevelSelection.hpp"

#include "common/SoundManager.hpp"
#include "common/Timer.hpp"
#include "core/GameManager.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/runtime/World.hpp"

using Zevra::Common::SoundEx;
using Zevra::Common::SoundTable;
using Zevra::Common::Timer;

void LevelSelection::WinData::Invoke() const {
  onComplete.Invoke();
  DataAnimationEx::Play(dataAnimation);
}

void LevelSelection::WinData::Reflect(StructBuilder<WinData>& s) {
  s.Field("dataAnimation", &WinData::dataAnimation).Field("onComplete", &WinData::onComplete);
}

void LevelSelection::BeginLevel() {
  Ref<LevelSelection> self(this);
  for (size_t i = 0; i < selectionItem.size(); ++i) {
    if (!selectionItem[i]) continue;
    int index = static_cast<int>(i);
    selectionItem[i]->onClick.Subscribe([self, index](bool b) {
      if (self) self->Check(b, index);
    });
  }
}

void LevelSelection::Check(bool b, int index) {
  if (GameManager::IsClickOnUi() || winScheduled_) return;
  if (isSequence) {
    if (index == currentIndex) {
      currentIndex = index + 1;
      Success();
      SoundEx::Play(&SoundTable::right, 1);
    } else {
      Warning();
      SoundEx::Play(&SoundTable::wrong, 1);
    }
    if (currentIndex == static_cast<int>(selectionItem.size())) {
      StopItems();
      ScheduleWin(false);
    }
    return;
  }
  if (!b) {
    Warning();
    SoundEx::Play(&SoundTable::wrong, 1);
    return;
  }
  ScheduleWin(true);
  SoundEx::Play(&SoundTable::right, 1);
  StopItems();
}

void LevelSelection::FindButton() {
  selectionItem.clear();
  for (SelectItem* item : FindObjectsOfType<SelectItem>()) selectionItem.emplace_back(item);
}

void LevelSelection::StopItems() {
  for (const Ref<SelectItem>& item : selectionItem)
    if (item) item->interact = false;
}

void LevelSelection::ScheduleWin(bool haptic) {
  winScheduled_ = true;
  Ref<LevelSelection> self(this);
  Timer::DelayedCall(delayWin, [self, haptic] {
    if (!self) return;  // the level was replaced before its win came due
    if (haptic) self->Success();
    self->CompleteLevel();
    self->winData.Invoke();
  });
}

void LevelSelection::Reflect(TypeBuilder<LevelSelection>& t) {
  t.Base<LevelBase>()
      .Field("selectionItem", &LevelSelection::selectionItem)
      .Field("winData", &LevelSelection::winData)
      .Field("isSequence", &LevelSelection::isSequence)
      .Method("FindButton", &LevelSelection::FindButton);
}

REGISTER_COMPONENT(LevelSelection)
