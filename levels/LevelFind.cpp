/*
 * Drags the glass with the finger and judges where it rests on release. In Update the first held
 * frame inside boundsClick records the offset between finger and glass, later frames move the
 * glass by it, and the release runs ForceCheck, then CheckWin, before offset goes back to its
 * outside marker. Each entry carries its own found flag, and isWin latches the completion.
 */
#include "levels/LevelFind.hpp"

#include <algorithm>
#include <string>

#include "levels/Mechanics.hpp"
#include "common/Utils.hpp"
#include "core/AttemptFeedback.hpp"
#include "core/GameManager.hpp"
#include "levels/VfxManager.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/input/Input.hpp"

using Zevra::Common::SoundTable;
using Zevra::Common::Utils;

bool LevelFind::DataFind::CheckNear(float r, Vector2 pos) const {
  return item && Vector2::Distance(Vector2(item->transform().position()), pos) < r;
}

void LevelFind::DataFind::SetCorrect() {
  isCorrect_ = true;
  onCorrect.Invoke();
}

void LevelFind::DataFind::Reflect(StructBuilder<DataFind>& s) {
  s.Field("item", &DataFind::item).Field("onCorrect", &DataFind::onCorrect);
}

void LevelFind::WinData::Invoke() const {
  onComplete.Invoke();
  DataAnimationEx::Play(dataAnimation);
}

void LevelFind::WinData::Reflect(StructBuilder<WinData>& s) {
  s.Field("dataAnimation", &WinData::dataAnimation).Field("onComplete", &WinData::onComplete);
}

void LevelFind::Start() { cam = Camera::main(); }

// Problems are reported but stop nothing here. Without a glass Update does nothing, without a star
// finds show no effect, and an entry without an item never becomes correct, so CheckWin cannot
// pass.
void LevelFind::BeginLevel() {
  // The marker must be in place before the first stroke, or Update would take the offset for a
  // grab already made.
  offset = outside;
  AssetLoad<Template> star = VfxManager::GetVfx(VfxManager::Star);
  vfx = star.asset;
  if (!vfx) Mechanics::ReportError(*this, "vfx", star.error);
  if (!glass) Mechanics::ReportError(*this, "glass", "not set: there is nothing to look with; the level cannot be won");
  if (dataFinds.empty()) Mechanics::ReportError(*this, "dataFinds", "empty: there is nothing to find; the level cannot be won");
  for (size_t i = 0; i < dataFinds.size(); ++i)
    if (!dataFinds[i].item)
      Mechanics::ReportError(*this, "dataFinds[" + std::to_string(i) + "].item", "not set; the level cannot be won");
}

void LevelFind::EndLevel() { winData.Invoke(); }

Vector2 LevelFind::MousePos() const { return Vector2(Mechanics::MousePos(cam.get())); }

void LevelFind::Update() {
  if (GameManager::IsClickOnUi() || !glass) return;
  // A shake still showing ends before the grab measures where the glass is.
  if (Input::GetMouseButtonDown(0)) AttemptFeedback::Settle(*glass);
  Vector2 p = MousePos();
  // Outside the input area even a release is not judged, and the stroke keeps its grab.
  if (!Utils::CheckContainBound2D(boundsClick, p)) return;
  if (Input::GetMouseButton(0)) {
    Vector2 apart = offset - outside;
    Vector3 at = glass->transform().position();
    // Runs once per grab. A finger at (2, 1) and a glass at (1.5, 0) give offset (0.5, 1); when
    // the finger moves to (3, 2) the glass goes to (2.5, 1), so it does not jump under the finger.
    if (Vector2::Dot(apart, apart) < 1e-10f) offset = p - Vector2(at);
    // With the default bounds, x stays within -6 to 6 and y within -7.6 to 4.4, while z is forced
    // to 0.
    glass->transform().SetPosition(
        {std::clamp(p.x - offset.x, bounds.center.x - bounds.size.x, bounds.center.x + bounds.size.x),
         std::clamp(p.y - offset.y, bounds.center.y - bounds.size.y, bounds.center.y + bounds.size.y), 0});
  }
  if (Input::GetMouseButtonUp(0)) {
    // The find is marked before the win is tested, so the release that finds the last object also
    // completes the level.
    ForceCheck();
    CheckWin();
    offset = outside;
  }
}

void LevelFind::ForceCheck() {
  if (isWin || !glass) return;
  // The glass centre is judged, not the finger, since the two differ by offset.
  Vector2 at(glass->transform().position());
  // Found ones are not skipped: the first near one in list order is marked (again).
  auto found = std::find_if(dataFinds.begin(), dataFinds.end(),
                            [&](const DataFind& d) { return d.CheckNear(radius, at); });
  if (found == dataFinds.end()) {
    Warning(glass.get());
    return;
  }
  found->SetCorrect();
  SetVfx(Vector2(found->item->transform().position()));
  Success(glass.get());
  Mechanics::PlayClip(&SoundTable::correct);
}

void LevelFind::CheckWin() {
  if (isWin || dataFinds.empty()) return;  // an empty list (reported at the start) never wins
  if (!std::all_of(dataFinds.begin(), dataFinds.end(), [](const DataFind& d) { return d.IsCorrect(); })) return;
  // Set before CompleteLevel, so later releases neither judge nor complete again.
  isWin = true;
  if (glass) glass->SetActive(false);
  CompleteLevel();
}

void LevelFind::SetVfx(Vector2 pos) {
  if (!vfx) return;
  if (GameObject* made = Instantiate(vfx)) {
    made->transform().SetPosition({pos.x, pos.y, 0});
    made->transform().SetRotation(Quaternion::Identity());
  }
}

void LevelFind::Reflect(TypeBuilder<LevelFind>& t) {
  t.Base<LevelBase>()
      .Field("dataFinds", &LevelFind::dataFinds)
      .Field("winData", &LevelFind::winData)
      .Field("glass", &LevelFind::glass)
      .Field("radius", &LevelFind::radius)
      .Field("bounds", &LevelFind::bounds)
      .Field("boundsClick", &LevelFind::boundsClick);
}

REGISTER_COMPONENT(LevelFind)
