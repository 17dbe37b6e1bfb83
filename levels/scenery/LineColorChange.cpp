/*
 * Checks its authored fields, then starts one endless tween and leaves the rest to it; there is no
 * per-frame code.
 */
#include "levels/scenery/LineColorChange.hpp"

#include <string>

#include "levels/Mechanics.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/ui/TweenShortcuts.hpp"

void LineColorChange::Start() {
  if (!lineRender) {
    Mechanics::ReportError(*this, "lineRender", "no line is set; nothing pulses");
    return;
  }
  // This must come before temp[1] is read, since the authored list can have any length.
  if (temp.size() != 2) {
    Mechanics::ReportError(*this, "temp", "holds " + std::to_string(temp.size()) +
                                              " colours, not 2; nothing pulses");
    return;
  }
  color[0] = {temp[0], temp[0]};
  color[1] = {temp[1], temp[1]};
  lineRender->startColor = color[0].first;
  lineRender->endColor = color[0].second;
  // The tween gets only its target colours, so the line is set to the first colour beforehand.
  // Each way takes one second, a full cycle two.
  Tweens::LineColor(*lineRender, color[1].first, color[1].second, 1).SetLoops(-1, LoopType::Yoyo);
}

void LineColorChange::Reflect(TypeBuilder<LineColorChange>& t) {
  t.Field("lineRender", &LineColorChange::lineRender).Field("temp", &LineColorChange::temp);
}

REGISTER_COMPONENT(LineColorChange)
