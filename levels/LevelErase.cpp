/*
 * Checks the authored covers once at the start, then turns presses and releases of the finger into
 * a win or a miss mark. BeginLevel decides playable_, and Update relies on it: past that gate the
 * active mode has at least one cover and none of its covers reported a problem. The covers keep
 * their own erased share, which Update compares with targetRemove. isDone is raised before
 * CompleteLevel, so a finished level takes no further input.
 */
#include "levels/LevelErase.hpp"

#include <algorithm>
#include <string>

#include "core/GameManager.hpp"
#include "levels/Mechanics.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/input/Input.hpp"

void LevelErase::WinData::Reflect(StructBuilder<WinData>& s) {
  s.Field("data", &WinData::data).Field("winAction", &WinData::winAction);
}

void LevelErase::BeginLevel() {
  miss_.Load(*this);
  if (isMulti) {
    // The all_of in Update holds for an empty list, so without this check the first release would
    // win the level.
    if (multiErase2D.empty()) {
      Mechanics::ReportError(*this, "multiErase2D", "empty: there is no cover; the level cannot be won");
      playable_ = false;
    }
    for (size_t i = 0; i < multiErase2D.size(); ++i) {
      std::string field = "multiErase2D[" + std::to_string(i) + "]";
      if (multiErase2D[i]) {
        ReportCover(field, *multiErase2D[i]);
      } else {
        // Update calls Check on the covers without testing them, so a single unset entry has to
        // close the level.
        Mechanics::ReportError(*this, field, "not set; the level cannot be won");
        playable_ = false;
      }
    }
    return;
  }
  if (!erase2D && !erase) {
    Mechanics::ReportError(*this, "erase2D", "not set, nor erase: there is no cover; the level cannot be won");
    playable_ = false;
  }
  if (erase2D) ReportCover("erase2D", *erase2D);
  if (erase) ReportCover("erase", *erase);
}

// An empty problem text means the cover can be erased. playable_ only ever goes from true to false
// here, so a good cover never reopens a level that a bad one closed.
void LevelErase::ReportCover(const std::string& field, const EraseCover& cover) {
  std::string problem = cover.Problem();
  if (problem.empty()) return;
  std::string what = cover.transform().Path();
  what.insert(0, 1, '\'').append("' ").append(problem).append(" (no readable pixels); the level cannot be won");
  Mechanics::ReportError(*this, field, what);
  playable_ = false;
}

void LevelErase::EndLevel() {
  winData.winAction.Invoke();
  DataAnimationEx::Play(winData.data);
}

size_t LevelErase::ErasedPixels() const {
  size_t erased = 0;
  for (const Ref<Erase2D>& cover : multiErase2D)
    if (cover) erased += cover->erasedPixels();
  if (erase2D) erased += erase2D->erasedPixels();
  if (erase) erased += erase->erasedPixels();
  return erased;
}

void LevelErase::Update() {
  if (GameManager::IsClickOnUi() || isDone || !playable_) return;
  if (Input::GetMouseButtonDown(0)) erasedAtPress_ = ErasedPixels();
  // Equal totals at press and release mean the rub removed nothing; 500 pixels at the press and
  // 520 at the release leave no mark.
  if (Input::GetMouseButtonUp(0) && ErasedPixels() == erasedAtPress_) miss_.Show(Mechanics::MousePos());
  if (isMulti) {
    if (!Input::GetMouseButtonUp(0)) return;
    for (const Ref<Erase2D>& cover : multiErase2D) cover->Check();
    // Every cover at least at the target: exactly the target is enough here.
    if (!std::all_of(multiErase2D.begin(), multiErase2D.end(),
                     [this](const Ref<Erase2D>& cover) { return cover->count >= targetRemove; }))
      return;
    Success();
    isDone = true;
    for (const Ref<Erase2D>& cover : multiErase2D) cover->gameObject().SetActive(false);
    CompleteLevel();
    return;
  }
  if (Input::GetMouseButton(0)) return;
  // One cover strictly past the target, measured at its last release; the 2D one first.
  EraseCover* passed = nullptr;
  // With targetRemove 0.8, a cover at exactly 0.8 does not pass here, though it would in multi
  // mode.
  if (erase2D && erase2D->count > targetRemove) passed = erase2D.get();
  else if (erase && erase->count > targetRemove) passed = erase.get();
  if (!passed) return;
  Success();
  isDone = true;
  passed->ClearAll();
  CompleteLevel();
}

void LevelErase::Reflect(TypeBuilder<LevelErase>& t) {
  t.Base<LevelBase>()
      .Field("isMulti", &LevelErase::isMulti)
      .Field("erase2D", &LevelErase::erase2D)
      .Field("multiErase2D", &LevelErase::multiErase2D)
      .Field("erase", &LevelErase::erase)
      .Field("targetRemove", &LevelErase::targetRemove)
      .Field("winData", &LevelErase::winData);
}

REGISTER_COMPONENT(LevelErase)
