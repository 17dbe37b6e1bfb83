/*
 * Listens to the clicks of the listed items and decides when the level is won. BeginLevel ties
 * each item to its index, Check judges the tap by that index in sequence mode or by the item's own
 * flag otherwise, and ScheduleWin completes the level after delayWin. winScheduled_ is raised at
 * once, so taps during the delay change nothing.
 */
#include "levels/LevelSelection.hpp"

#include "core/AttemptFeedback.hpp"
#include "core/Character.hpp"
#include "core/GameManager.hpp"
#include "levels/Mechanics.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/runtime/World.hpp"

using Zevra::Common::SoundTable;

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
    // The index is captured here, so the order of selectionItem must not change afterwards. The
    // Ref is tested on each click because the item's event can outlive the level.
    selectionItem[i]->onClick.Subscribe([self, index](bool b) {
      if (self) self->Check(b, index);
    });
  }
}

void LevelSelection::Check(bool b, int index) {
  if (GameManager::IsClickOnUi() || winScheduled_) return;
  GameObject& item = selectionItem[static_cast<size_t>(index)]->gameObject();
  if (isSequence) {
    // b is ignored in this mode. With three items, a tap on item 2 while 1 is expected only warns
    // and keeps the progress; taps on 0, 1 and 2 bring currentIndex to 3, the list size, and win.
    if (index == currentIndex) {
      currentIndex = index + 1;
      Success(&item);
      MarkWinner(item);
      Mechanics::PlayClip(&SoundTable::right);
    } else {
      Warning(&item);
      Mechanics::PlayClip(&SoundTable::wrong);
    }
    if (currentIndex == static_cast<int>(selectionItem.size())) {
      StopItems();
      // No haptic later, since each right tap has already called Success.
      ScheduleWin(false);
    }
    return;
  }
  if (!b) {
    Warning(&item);
    Mechanics::PlayClip(&SoundTable::wrong);
    return;
  }
  // Answered in the frame of the tap, the level's characters smiling at it; the haptic and the
  // win follow after delayWin.
  AttemptFeedback::Pop(item);
  Character::AllIn(gameObject(), &Character::Cheer);
  MarkWinner(item);
  ScheduleWin(true);
  Mechanics::PlayClip(&SoundTable::right);
  StopItems();
}

// Replaces the list and so the sequence order, but subscribes to nothing; BeginLevel must run
// after it for the new items to respond.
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
  Mechanics::AfterDelay(*this, delayWin, [haptic](LevelSelection& level) {
    if (haptic) level.Success();
    level.CompleteLevel();
    level.winData.Invoke();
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
