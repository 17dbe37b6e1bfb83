#pragma once
// A motion laid over an object's own local position, scale and rotation: each Lay replaces what
// the last one left, and a value found changed since was set by someone else (a tween, a drag)
// and becomes the object's own. Lift puts back the own values where nobody changed them.
#include <optional>

#include "platform/math/Vector.hpp"

class Transform;

class TransformOverlay {
 public:
  // `offset` in the parent's space, `scale` multiplies the own scale, `degrees` turns about z.
  void Lay(Transform& t, Vector3 offset, Vector3 scale, float degrees);
  void Lift(Transform& t);
  bool laid() const { return own_.has_value(); }

 private:
  struct Own {
    Vector3 position, scale, euler;
    Vector3 leftPosition, leftScale, leftEuler;
  };
  std::optional<Own> own_;
};
