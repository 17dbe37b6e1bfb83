#pragma once
// The draw hint's picture of the expected stroke: its line's pattern runs along the line at one
// texture repeat per second of game time (the material's texture should repeat).
#include "platform/render/LineRenderer.hpp"
#include "platform/runtime/Component.hpp"

class PreviewLine : public Behaviour {
 public:
  // The line of the same object, taken at start.
  Ref<LineRenderer> preview;

 protected:
  void Start() override;
  void Update() override;
};
