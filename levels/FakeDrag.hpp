#pragma once
// An object that follows the finger from a press on its collision shape and springs back to
// where it started at every release. It has no UI guard.
#include "platform/ui/PointerDownTarget.hpp"
#include "platform/render/Camera.hpp"
#include "platform/runtime/Component.hpp"

class FakeDrag : public Behaviour, public PointerDownTarget {
 public:
  Ref<Camera> cam;
  bool isDrag = false;
  Vector2 originPos;

  void OnMouseDown() override { isDrag = true; }

 protected:
  void Start() override;
  void Update() override;
};
