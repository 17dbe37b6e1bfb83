/*
 * Judges swipes on touched shapes frame by frame. A press selects an entry and stores the finger's
 * screen position; later frames compare the finger with that point until it has travelled far
 * enough, and the resulting direction is checked against the entry at once, without waiting for
 * the release. currentData links the steps: null means waiting for a press, set means waiting for
 * movement.
 */
#include "levels/LevelSwipe.hpp"

#include <string>

#include "core/AttemptFeedback.hpp"
#include "core/GameManager.hpp"
#include "levels/Mechanics.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"

using Zevra::Common::SoundTable;

namespace {

constexpr float kTouchRadius = 0.1f;

}  // namespace

void SwipeEntry::Reflect(StructBuilder<SwipeEntry>& s) {
  s.Field("item", &SwipeEntry::item).Field("swipeDirection", &SwipeEntry::swipeDirection);
  ReflectMarks(s);
}

void LevelSwipe::BeginLevel() {
  miss.Load(*this);
  for (size_t i = 0; i < data.size(); ++i) {
    std::string at = "data[" + std::to_string(i) + "]";
    if (!data[i].item)
      Mechanics::ReportError(*this, at + ".item", "no 2D collision shape is set; it cannot be touched");
    if (data[i].swipeDirection == SwipeDirection::None)
      Mechanics::ReportError(*this, at + ".swipeDirection",
                              "None is no direction; no swipe can mark the entry");
  }
}

void LevelSwipe::StartSwipe() {
  Vector3 pointer = Input::mousePosition();
  deltaSwipe = {pointer.x, pointer.y};
}

// dx is start minus now, so a positive value means left. The horizontal tests come first and win
// on a diagonal: from (300, 400) to (240, 480) dx is 60 and dy is 80, yet the answer is Left.
// Exactly 50 pixels is still None.
SwipeDirection LevelSwipe::CheckSwipe() const {
  Vector3 pointer = Input::mousePosition();
  float dx = deltaSwipe.x - pointer.x;
  // Screen y grows downward: a finger that went up has a smaller y.
  float dy = pointer.y - deltaSwipe.y;
  if (dx > kSwipePixels) return SwipeDirection::Left;
  if (dx < -kSwipePixels) return SwipeDirection::Right;
  if (dy > kSwipePixels) return SwipeDirection::Down;
  if (dy < -kSwipePixels) return SwipeDirection::Up;
  return SwipeDirection::None;
}

void LevelSwipe::Update() {
  if (GameManager::IsClickOnUi() || isWin) return;
  if (Input::GetMouseButtonDown(0) && !currentData) Select();
  if (!currentData) return;
  SwipeDirection direction = CheckSwipe();
  if (direction == SwipeDirection::None) return;
  Log::Info(SwipeDirectionName(direction));
  Mechanics::PlayClip(&SoundTable::move);
  Check(direction);
  Log::Info("here");
  // Ends this attempt, right or wrong: the rest of the same drag is not judged again, and the next
  // press can select.
  currentData = nullptr;
}

void LevelSwipe::Select() {
  // A nudge still showing ends before the touch is judged on where the objects are.
  for (const Data& entry : data)
    if (entry.item) AttemptFeedback::Settle(entry.item->gameObject());
  Vector3 touched = Mechanics::MousePos();
  Collider2D* shape = Mechanics::Pick(touched, kTouchRadius);
  if (!shape) {
    Warning();
    miss.Show(touched);
    return;
  }
  if (isSequence) {
    // The bound matters after the last entry: current then equals the size, currentData stays null
    // and no swipe is judged.
    if (current < static_cast<int>(data.size())) currentData = &data[current];
  } else {
    // The first entry with this shape wins; a shape that no entry owns leaves currentData null.
    for (Data& entry : data)
      if (entry.item && &*entry.item == shape) {
        currentData = &entry;
        break;
      }
  }
  Log::Info(std::string("swipe entry: ") +
            (currentData && currentData->item ? currentData->item->name() : "none"));
  StartSwipe();
}

// An entry that is not correctable still runs its reactions and, in sequence mode, moves the list
// on, but it ends in a warning and stays unmarked.
void LevelSwipe::Check(SwipeDirection direction) {
  GameObject* item = currentData && currentData->item ? &currentData->item->gameObject() : nullptr;
  if (currentData && direction == currentData->swipeDirection) {
    currentData->SetCorrect();
    if (isSequence) ++current;
    if (currentData->isCorrectable) {
      if (item) MarkWinner(*item);
      Success(item);
    } else {
      Warning(item);
    }
  } else if (item) {
    // No haptic and no sound beyond the move clip: the object only shows it will not go that way.
    AttemptFeedback::Nudge(*item, SwipeEx::Direction(direction));
  }
  CheckWin();
}

void LevelSwipe::Reflect(TypeBuilder<LevelSwipe>& t) {
  t.Base<MarkedLevel<SwipeEntry>>()
      .Field("isSequence", &LevelSwipe::isSequence)
      .Method("StartSwipe", &LevelSwipe::StartSwipe);
}

REGISTER_COMPONENT(LevelSwipe)
