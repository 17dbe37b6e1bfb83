#pragma once
// Opacity and input switches that apply to a whole UI subtree.

#include "platform/runtime/Component.hpp"

template <typename T>
class TypeBuilder;

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  static void Reflect(TypeBuilder<CanvasGroup>& t);
};
