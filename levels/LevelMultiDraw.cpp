/*
 * Matches each finished stroke to at most one target area and wins when no area is left.
 * CheckCorrect picks the candidate, fades the stroke according to the verdict, then marks the area
 * and calls CheckWin. The inside-the-box count and the pass rule come from StrokeLevel, while the
 * done flags and currentIndexData live here.
 */
#include "levels/LevelMultiDraw.hpp"

#include <algorithm>
#include <string>

#include "core/AttemptFeedback.hpp"
#include "levels/Mechanics.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/log/Log.hpp"

using Zevra::Common::SoundTable;

void LevelMultiDraw::Data::SetCorrect() {
  isCorrect_ = true;
  DataAnimationEx::Play(dataAnimation);
}

void LevelMultiDraw::Data::Reflect(StructBuilder<Data>& s) {
  s.Field("col", &Data::col).Field("dataAnimation", &Data::dataAnimation);
}

void LevelMultiDraw::CheckCorrect() {
  // Fewer than three points are dropped silently, with no fade and no warning.
  if (PointCount() < 3) return;
  Data* passed = nullptr;
  if (isSequence) {
    // After the last area currentIndexData equals data.size(), so the range test keeps a further
    // stroke from reading past the end.
    if (currentIndexData >= 0 && currentIndexData < static_cast<int>(data.size()) &&
        PassesArea(data[static_cast<size_t>(currentIndexData)]))
      passed = &data[static_cast<size_t>(currentIndexData)];
  } else {
    // Areas already done are not tested again.
    for (Data& area : data)
      if (!area.IsCorrect() && PassesArea(area)) {
        // One stroke marks one area: if it passes areas 1 and 2, only 1 is done and 2 needs its
        // own stroke.
        passed = &area;
        break;
      }
  }
  AttemptFeedback::FadeStroke(*lineRenderer, !passed);
  if (!passed) {
    Warning();
    Log::Info("Incorrect");
    return;
  }
  passed->SetCorrect();
  if (isSequence) ++currentIndexData;
  // Must follow SetCorrect, or the stroke that completes the last area would not count.
  CheckWin();
  Mechanics::PlayClip(&SoundTable::correct);
}

void LevelMultiDraw::CheckWin() {
  // An empty data array (reported at the start) never wins.
  if (data.empty() || !std::all_of(data.begin(), data.end(), [](const Data& d) { return d.IsCorrect(); }))
    return;
  Success();
  Log::Info("Correct");
  Win();
}

bool LevelMultiDraw::PassesArea(const Data& area) {
  return area.col && Passes(CountInside(area.col->bounds()));
}

void LevelMultiDraw::ReportAuthoring() const {
  if (data.empty()) Mechanics::ReportError(*this, "data", "empty: there is no target area; the level cannot be won");
  for (size_t i = 0; i < data.size(); ++i)
    if (!data[i].col)
      Mechanics::ReportError(*this, "data[" + std::to_string(i) + "].col", "not set (the target shape); the level cannot be won");
}

void LevelMultiDraw::Reflect(TypeBuilder<LevelMultiDraw>& t) {
  t.Base<StrokeLevel>()
      .Field("data", &LevelMultiDraw::data)
      .Field("isSequence", &LevelMultiDraw::isSequence);
}

REGISTER_COMPONENT(LevelMultiDraw)
