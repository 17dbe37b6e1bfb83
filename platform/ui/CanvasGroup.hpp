#pragma once
// Opacity and input switches that apply to a whole UI subtree: alpha multiplies the drawing of
// everything under the object, blocksRaycasts false hides the subtree from the hit test, and
// interactable false makes its buttons and toggles ignore clicks.

#include "platform/animation/AlphaTarget.hpp"
#include "platform/runtime/Component.hpp"

template <typename T>
class TypeBuilder;

class CanvasGroup final : public Component, public AlphaTarget {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  // Whether every canvas group on the object and above it is interactable.
  static bool AllowsInteraction(const GameObject& object);

  // A clip's alpha curve sets the group's alpha.
  void SetAnimatedAlpha(float value) override { alpha = value; }

  static void Reflect(TypeBuilder<CanvasGroup>& t);
};
