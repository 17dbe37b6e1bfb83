#include "core/TransformOverlay.hpp"

#include "platform/runtime/Transform.hpp"

namespace {

// What the object holds now is its own unless it is what was last left on it.
void Adopt(const Vector3& now, Vector3& own, const Vector3& left) {
  if (!(now == left)) own = now;
}

}  // namespace

void TransformOverlay::Lay(Transform& t, Vector3 offset, Vector3 scale, float degrees) {
  if (!own_) {
    own_ = Own{t.localPosition(), t.localScale(), t.localEulerAngles(),
               t.localPosition(), t.localScale(), t.localEulerAngles()};
  }
  Own& own = *own_;
  Adopt(t.localPosition(), own.position, own.leftPosition);
  Adopt(t.localScale(), own.scale, own.leftScale);
  Adopt(t.localEulerAngles(), own.euler, own.leftEuler);
  own.leftPosition = own.position + offset;
  own.leftScale = Vector3::Scale(own.scale, scale);
  own.leftEuler = own.euler + Vector3(0, 0, degrees);
  t.SetLocalPosition(own.leftPosition);
  t.SetLocalScale(own.leftScale);
  // Setting angles goes through a quaternion; an object that is not turned keeps its own exactly.
  if (degrees != 0 || !(t.localEulerAngles() == own.leftEuler))
    t.SetLocalEulerAngles(own.leftEuler);
}

void TransformOverlay::Lift(Transform& t) {
  if (!own_) return;
  if (t.localPosition() == own_->leftPosition) t.SetLocalPosition(own_->position);
  if (t.localScale() == own_->leftScale) t.SetLocalScale(own_->scale);
  if (t.localEulerAngles() == own_->leftEuler && !(own_->leftEuler == own_->euler))
    t.SetLocalEulerAngles(own_->euler);
  own_.reset();
}
