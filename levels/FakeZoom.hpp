#pragma once
// The enlarged picture under a find level's glass: the zoom object sits on the glass at scale
// sizeZoom, and its child `target` (an enlarged copy of the scene) moves against it so that the
// scene point under the glass, shifted by `offset`, stays at the glass centre. Runs after the
// frame's updates, so it follows the glass in the frame the glass moved.
#include "platform/runtime/Component.hpp"

template <typename T>
class TypeBuilder;

class FakeZoom : public Behaviour {
 public:
  Ref<GameObject> target;
  Ref<GameObject> glass;
  float sizeZoom = 0;
  Vector3 offset;

  static void Reflect(TypeBuilder<FakeZoom>& t);

 protected:
  void LateUpdate() override;
};
