#pragma once
// A clickable UI element. Its authored calls and its listeners run when it is clicked while
// interactable, active and enabled.

#include "platform/content/AuthoredEvent.hpp"
#include "platform/runtime/Component.hpp"

template <typename T>
class TypeBuilder;

class Button : public Behaviour {
 public:
  bool interactable = true;
  ActionEvent onClick;

  // Returns false when the button cannot be clicked now (not interactable or not active).
  bool Click();

  static void Reflect(TypeBuilder<Button>& t);
};
