#pragma once
// What the mechanics share: the finger's world point and the object it picks, the sound-table
// clips, the all-or-any win test, and how a level names an authoring mistake it finds.
#include <string_view>

#include "common/SoundTable.hpp"
#include "platform/math/Vector.hpp"
#include "platform/runtime/Component.hpp"

class Camera;
class Collider2D;

namespace Mechanics {

// The finger's screen position through `camera` (the main one when null), z = 0.
Vector3 MousePos(const Camera* camera = nullptr);
// The first shape of a 2D overlap with a circle of `radius` around `world`, or null.
Collider2D* Pick(Vector3 world, float radius);
// One error line: the level that `where` belongs to, its object, the field and what is wrong.
void ReportError(const Component& where, std::string_view field, std::string_view problem);
// Plays a clip of the sound table at volume 1.
void PlayClip(Zevra::Common::SoundTable::Clip Zevra::Common::SoundTable::*clip);

// Every entry is correct, or with `any` one of them.
template <typename Entries, typename IsCorrect>
bool Solved(const Entries& entries, bool any, IsCorrect isCorrect) {
  for (const auto& entry : entries)
    if (isCorrect(entry) == any) return any;
  return !any;
}

}  // namespace Mechanics
