/*
 * Shared helpers for pointer picking, sound and authoring errors, together with the reactions of
 * marked entries and of their win. A press goes from screen pixels through MousePos to a world
 * point, which Pick turns into a collider. RequireShape passes its findings to ReportError, so
 * both log lines of the same form.
 */
#include "levels/Mechanics.hpp"

#include <string>

#include "common/SoundManager.hpp"
#include "core/LevelBase.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/render/Camera.hpp"

void MarkedEntry::SetCorrect() {
  if (isCorrectable) isCorrect_ = true;
  onClick.Invoke();
  anim.Play();
}

void MarkedWinData::InvokeWin() const {
  dataAnimation.Play();
  winAction.Invoke();
}

void MarkedWinData::Reflect(StructBuilder<MarkedWinData>& s) {
  s.Field("dataAnimation", &MarkedWinData::dataAnimation).Field("winAction", &MarkedWinData::winAction);
}

namespace Mechanics {

Vector3 MousePos(const Camera* camera) {
  if (!camera) camera = Camera::main();
  // With no camera at all the result is the origin, which a caller cannot tell from a real point
  // there.
  if (!camera) return {};
  Vector3 world = camera->ScreenToWorldPoint(Input::mousePosition());
  // The conversion can carry the camera's depth; zero puts the point on the plane of the 2D scene.
  world.z = 0;
  return world;
}

Collider2D* Pick(Vector3 world, float radius) {
  return Physics2D::OverlapCircle({world.x, world.y}, radius);
}

void ReportError(const Component& where, std::string_view field, std::string_view problem) {
  // The level object is the root of its copy; scenery outside a level is named by its own root.
  const LevelBase* level = where.gameObject().GetComponentInParent<LevelBase>();
  // The root's name stands in for the level's name when no LevelBase is found above the object.
  const Transform* root = &where.transform();
  while (root->parent()) root = root->parent();
  std::string levelName = level ? level->gameObject().name() : root->gameObject().name();
  Log::Error(levelName + ": '" + where.gameObject().name() + "' " + where.TypeName() + "." +
             std::string(field) + ": " + std::string(problem));
}

void RequireShape(const Component& where, const std::string& field, const Ref<GameObject>& object,
                  std::string_view use) {
  if (!object)
    ReportError(where, field, "no object is set; " + std::string(use));
  else if (!object->GetComponent<Collider2D>())
    ReportError(where, field, "'" + object->name() + "' has no 2D collision shape; " + std::string(use));
}

// The clip is given as a pointer to member, so callers name a field without holding a table. With
// no table loaded nothing plays.
void PlayClip(Zevra::Common::SoundTable::Clip Zevra::Common::SoundTable::*clip) {
  if (auto table = Zevra::Common::SoundManager::Instance()->SoundTable())
    Zevra::Common::SoundEx::Play(table.get()->*clip, 1);
}

}  // namespace Mechanics
