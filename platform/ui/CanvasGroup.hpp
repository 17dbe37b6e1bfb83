#pragma once
// Opacity and input switches that apply to a whole UI subtree.

#include "platform/runtime/Component.hpp"

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
