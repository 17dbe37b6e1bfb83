/*
 * Small motion components for scenery. The scale, move and fade ones do nothing until called and
 * then hand the work to a tween, or jump when scaling is not animated. Rotate instead works every
 * frame from its own stored angle.
 */
#include "levels/scenery/Motion.hpp"

#include "levels/Mechanics.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/runtime/Time.hpp"
#include "platform/ui/TweenShortcuts.hpp"

void ScaleFunction::Scale() { ScaleTo(to); }

// from is only a target here; Scale does not jump to it first but starts from the object's current
// scale.
void ScaleFunction::Rewind() { ScaleTo(from); }

void ScaleFunction::ScaleTo(Vector3 scale) {
  // duration and delay count only in the animated case; otherwise the scale changes within the
  // call.
  if (isAnimation)
    Tweens::Scale(transform(), scale, duration).SetDelay(delay);
  else
    transform().SetLocalScale(scale);
}

void ScaleFunction::Reflect(TypeBuilder<ScaleFunction>& t) {
  t.Field("from", &ScaleFunction::from)
      .Field("to", &ScaleFunction::to)
      .Field("isAnimation", &ScaleFunction::isAnimation)
      .Field("duration", &ScaleFunction::duration)
      .Field("delay", &ScaleFunction::delay)
      .Method("Scale", &ScaleFunction::Scale)
      .Method("Rewind", &ScaleFunction::Rewind);
}

void MoveFunction::Move() { Tweens::Move(transform(), {target.x, target.y, 0}, duration); }

void MoveFunction::Reflect(TypeBuilder<MoveFunction>& t) {
  t.Field("target", &MoveFunction::target)
      .Field("duration", &MoveFunction::duration)
      .Method("Move", &MoveFunction::Move);
}

void FadeFunction::Fade(float alpha) {
  // The sprite is looked up on each call, so one added after start is found too.
  if (auto* sprite = GetComponent<SpriteRenderer>())
    Tweens::Fade(*sprite, alpha, duration);
  else
    Mechanics::ReportError(*this, "Fade", "the object has no sprite to fade");
}

void FadeFunction::Reflect(TypeBuilder<FadeFunction>& t) {
  t.Field("duration", &FadeFunction::duration).Method("Fade", &FadeFunction::Fade);
}

void Rotate::Start() { angle = transform().eulerAngles(); }

void Rotate::Update() {
  // The sum is kept in angle and not read back from the transform, where the same rotation may
  // come back as different Euler angles. A frame of 0.02 s adds 2 degrees.
  angle.y += kDegreesPerSecond * Time::deltaTime();
  transform().SetEulerAngles(angle);
}

void Rotate::Reflect(TypeBuilder<Rotate>& t) { t.Field("angle", &Rotate::angle); }

REGISTER_COMPONENT(ScaleFunction)
REGISTER_COMPONENT(MoveFunction)
REGISTER_COMPONENT(FadeFunction)
REGISTER_COMPONENT(Rotate)
