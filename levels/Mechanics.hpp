#pragma once
// What the mechanics share: the finger's world point and the object it picks, the sound-table
// clips, the all-or-any win test, the delayed win, how a level names an authoring mistake it
// finds, and the entries that a right move marks (pick-item and swipe levels).
#include <string>
#include <string_view>

#include "common/SoundTable.hpp"
#include "common/Timer.hpp"
#include "core/DataAnimation.hpp"
#include "platform/content/AuthoredEvent.hpp"
#include "platform/math/Vector.hpp"
#include "platform/runtime/Component.hpp"

class Camera;
class Collider2D;
template <typename S>
class StructBuilder;

// An entry of a pick-item or swipe level: whether it counts, and what it does each time it is
// right.
struct MarkedEntry {
  // Reacts but is never marked when false.
  bool isCorrectable = true;
  DataAnimation anim;
  AuthoredEvent onClick;

  bool IsCorrect() const { return isCorrect_; }
  // Marks it when it counts, then runs its event and its animation.
  void SetCorrect();

  // The marking fields, after those of the entry's own kind.
  template <typename S>
  static void ReflectMarks(StructBuilder<S>& s) {
    s.Field("isCorrectable", &S::isCorrectable).Field("anim", &S::anim).Field("onClick", &S::onClick);
  }

 private:
  bool isCorrect_ = false;
};

// What a pick-item or swipe level shows when it is won.
struct MarkedWinData {
  DataAnimation dataAnimation;
  AuthoredEvent winAction;

  void InvokeWin() const;
  static void Reflect(StructBuilder<MarkedWinData>& s);
};

namespace Mechanics {

// The finger's screen position through `camera` (the main one when null), z = 0.
Vector3 MousePos(const Camera* camera = nullptr);
// The first shape of a 2D overlap with a circle of `radius` around `world`, or null.
Collider2D* Pick(Vector3 world, float radius);
// One error line: the level that `where` belongs to, its object, the field and what is wrong.
void ReportError(const Component& where, std::string_view field, std::string_view problem);
// One error line unless `object` is set and has a 2D collision shape; `use` says what it is for.
void RequireShape(const Component& where, const std::string& field, const Ref<GameObject>& object,
                  std::string_view use);
// Plays a clip of the sound table at volume 1.
void PlayClip(Zevra::Common::SoundTable::Clip Zevra::Common::SoundTable::*clip);

// Every entry is correct, or with `any` one of them.
template <typename Entries, typename IsCorrect>
bool Solved(const Entries& entries, bool any, IsCorrect isCorrect) {
  for (const auto& entry : entries)
    if (isCorrect(entry) == any) return any;
  return !any;
}

// Runs `action(level)` after `seconds` of real time, unless the level is gone by then.
template <typename L, typename F>
void AfterDelay(L& level, float seconds, F action) {
  Ref<L> self(&level);
  Zevra::Common::Timer::DelayedCall(seconds, [self, action] {
    if (self) action(*self);
  });
}

}  // namespace Mechanics
