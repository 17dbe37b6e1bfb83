/*
 * Lets the finger carry one listed object at a time and judges the place where it is dropped.
 * PickUp stores the entry in currentData with its start position and grab offset, Update moves the
 * object while the finger is down, and Drop settles it and clears currentData. The helpers for
 * sending back and counting read currentData, so they may only run during a drag. A counted drop
 * may win the level, and EndLevel then sets isDone, which shuts Update.
 */
#include "levels/LevelMoving.hpp"

#include "core/AttemptFeedback.hpp"
#include "core/GameManager.hpp"
#include "levels/Mechanics.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Collider2D.hpp"

using Zevra::Common::SoundTable;

// The distance includes z. With pos (1, 1, 0) and offsetCheck (0, 2, 0) the check point is (1, 3,
// 0), so a drop at (1, 0.5, 0) measures 2.5. An unset target measures 0, but PickUp never selects
// such an entry.
float LevelMoving::DataMove::GetRange() const {
  if (!target) return 0;
  return (target->transform().position() - (pos + offsetCheck)).Magnitude();
}

// Runs once for a correctable entry, as the flag blocks repeats. A decoy never gets the flag, so
// its animations, snap and onCorrect run again on each accepted drop.
void LevelMoving::DataMove::SetCorrect() {
  if (isCorrect_) return;
  DataAnimationEx::Play(dataAnimations);
  if (!isRelative && target) target->transform().SetPosition(pos);
  if (correctable) {
    isCorrect_ = true;
    Mechanics::PlayClip(&SoundTable::correct);
  }
  moveAction.onCorrect.Invoke();
}

void LevelMoving::DataMove::BakePos() {
  if (target) pos = target->transform().position();
}

void LevelMoving::DataMove::MoveAction::Reflect(StructBuilder<MoveAction>& s) {
  s.Field("onCorrect", &MoveAction::onCorrect)
      .Field("onClick", &MoveAction::onClick)
      .Field("onRelease", &MoveAction::onRelease);
}

void LevelMoving::DataMove::Reflect(StructBuilder<DataMove>& s) {
  s.Field("target", &DataMove::target)
      .Field("pos", &DataMove::pos)
      .Field("offsetCheck", &DataMove::offsetCheck)
      .Field("correctable", &DataMove::correctable)
      .Field("isInvert", &DataMove::isInvert)
      .Field("isRelative", &DataMove::isRelative)
      .Field("rewindPos", &DataMove::rewindPos)
      .Field("dataAnimations", &DataMove::dataAnimations)
      .Field("moveAction", &DataMove::moveAction);
}

void LevelMoving::WinData::Reflect(StructBuilder<WinData>& s) {
  s.Field("dataAnimation", &WinData::dataAnimation).Field("onComplete", &WinData::onComplete);
}

void LevelMoving::BeginLevel() {
  cam = Camera::main();
  for (size_t i = 0; i < data.size(); ++i)
    Mechanics::RequireShape(*this, "data[" + std::to_string(i) + "].target", data[i].target,
                            "the finger cannot pick it up");
}

// Only the animations play here; winData.onComplete has already been invoked by Drop.
void LevelMoving::EndLevel() {
  isDone = true;
  DataAnimationEx::Play(winData.dataAnimation);
}

Vector3 LevelMoving::MousePos() const { return Mechanics::MousePos(cam ? &*cam : nullptr); }

bool LevelMoving::CheckResult() const {
  return Mechanics::Solved(data, isAny, [](const DataMove& entry) { return entry.isCorrect(); });
}

void LevelMoving::Update() {
  if (GameManager::IsClickOnUi() || isDone) return;
  // A new press is ignored while an entry is still held, so the stored start position and offset
  // stay those of the current drag.
  if (Input::GetMouseButtonDown(0) && !currentData) PickUp();
  if (!currentData) return;
  if (Input::GetMouseButton(0) && currentData->target)
    currentData->target->transform().SetPosition(MousePos() - offset);
  if (Input::GetMouseButtonUp(0)) Drop();
}

void LevelMoving::PickUp() {
  // The shape found is matched to an entry by object identity. A shape that belongs to no entry,
  // or to one already placed, starts no drag.
  Collider2D* shape = Mechanics::Pick(MousePos(), radiusClick);
  if (!shape) return;
  for (DataMove& entry : data) {
    if (!entry.target || &*entry.target != &shape->gameObject()) continue;
    if (entry.isCorrect()) return;
    // A wobble home still showing ends first: the grab must measure the object's real place.
    AttemptFeedback::Settle(*entry.target);
    currentData = &entry;
    defaultPos = entry.target->transform().position();
    // Subtracted again on every move: an object at (1, 0) grabbed at (1.25, 0.5) keeps the finger
    // 0.25 and 0.5 off its origin instead of jumping to it.
    offset = MousePos() - defaultPos;
    entry.moveAction.onClick.Invoke();
    Mechanics::PlayClip(&SoundTable::move);
    return;
  }
}

void LevelMoving::SendBack() const {
  if (currentData->target) currentData->target->transform().SetPosition(defaultPos);
}

void LevelMoving::SendBackRefused() const {
  if (!currentData->target) return;
  GameObject& target = *currentData->target;
  // Read before SendBack overwrites it, because ReturnHome needs the place the object was dropped.
  Vector3 dropped = target.transform().position();
  SendBack();
  AttemptFeedback::ReturnHome(target, dropped);
}

// Only a correctable entry advances index, so a decoy leaves the sequence where it is.
void LevelMoving::CountMove() {
  GameObject* target = currentData->target.get();
  if (currentData->correctable) {
    Success(target);
    ++index;
  } else {
    Warning(target);
  }
}

void LevelMoving::Drop() {
  DataMove& entry = *currentData;
  // The list position comes from pointer distance, which holds only while currentData points into
  // data.
  int at = static_cast<int>(&entry - data.data());
  bool counted = false;
  // An entry out of turn is refused wherever it lands, without onRelease. With rewindPos off it
  // stays where it was dropped.
  if (isSequence && at != index) {
    if (entry.rewindPos) {
      SendBackRefused();
      Warning();
    } else {
      Warning(entry.target.get());
    }
  } else {
    // Strictly less: with radiusCorrect 3, a drop exactly 3 away is out of range, which is a miss
    // for a normal entry and a correct move for an inverted one.
    bool inRange = entry.GetRange() < radiusCorrect;
    if (inRange && entry.isInvert) {
      SendBackRefused();
      entry.moveAction.onRelease.Invoke();
      Warning();
    } else if (inRange) {
      CountMove();
      entry.SetCorrect();
      // After SetCorrect, so that the start position overrides the snap to pos.
      if (entry.rewindPos) SendBack();
      counted = true;
    } else if (!entry.isInvert) {
      entry.moveAction.onRelease.Invoke();
      SendBackRefused();
      Warning();
    } else {
      if (entry.rewindPos) SendBack();
      entry.SetCorrect();
      CountMove();
      counted = true;
    }
  }
  // Cleared only now because the helpers above read it, and before the win so that no drag
  // outlives the level's completion.
  currentData = nullptr;
  if (counted && CheckResult()) {
    winData.onComplete.Invoke();
    CompleteLevel();
  }
}

void LevelMoving::Reflect(TypeBuilder<LevelMoving>& t) {
  t.Base<LevelBase>()
      .Field("data", &LevelMoving::data)
      .Field("winData", &LevelMoving::winData)
      .Field("radiusClick", &LevelMoving::radiusClick)
      .Field("radiusCorrect", &LevelMoving::radiusCorrect)
      .Field("isAny", &LevelMoving::isAny)
      .Field("isSequence", &LevelMoving::isSequence);
}

REGISTER_COMPONENT(LevelMoving)
