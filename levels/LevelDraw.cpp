#include "levels/LevelDraw.hpp"

#include "core/AttemptFeedback.hpp"
#include "levels/Mechanics.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/log/Log.hpp"

using Zevra::Common::SoundTable;

void LevelDraw::CheckCorrect() {
  if (PointCount() < 3) return;  // a tap or a twitch: no judgement at all
  // Without a target (reported at the start) no point is inside, so no stroke passes.
  int inside = collider2D ? CountInside(collider2D->bounds()) : 0;
  if (Passes(inside)) {
    Success();
    AttemptFeedback::FadeStroke(*lineRenderer, false);
    Log::Info("Correct");
    Win();
    Mechanics::PlayClip(&SoundTable::correct);
  } else {
    Warning();
    AttemptFeedback::FadeStroke(*lineRenderer, true);
    Log::Info("Incorrect");
  }
}

void LevelDraw::ReportAuthoring() const {
  if (!collider2D) Mechanics::ReportError(*this, "collider2D", "not set (the target shape); the level cannot be won");
}

void LevelDraw::Reflect(TypeBuilder<LevelDraw>& t) {
  t.Base<StrokeLevel>().Field("collider2D", &LevelDraw::collider2D);
}

REGISTER_COMPONENT(LevelDraw)
