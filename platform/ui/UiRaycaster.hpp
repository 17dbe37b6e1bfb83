#pragma once
// The UI hit test: every raycast target under a screen point, topmost first — canvases by sorting
// order, then hierarchy order (later siblings and children are on top). Only active and enabled
// graphics with raycastTarget set count, not those under a canvas group that blocks raycasts,
// nor the parts of them clipped by a rect mask.

#include <vector>

#include "platform/math/Vector.hpp"

class GameObject;
class Graphic;

struct UiHit {
  GameObject* gameObject = nullptr;  // valid during the current frame
  int layer = 0;                     // of that object
  Graphic* graphic = nullptr;
};

class UiRaycaster {
 public:
  // Screen points are pixels, origin at the top-left corner.
  static std::vector<UiHit> RaycastAll(Vector2 screenPoint);
};
