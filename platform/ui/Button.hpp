#pragma once
// A clickable UI element. Listeners run when it is clicked while interactable, active and enabled.

#include "platform/runtime/Component.hpp"
#include "platform/runtime/Event.hpp"

class Button : public Behaviour {
 public:
  bool interactable = true;
  Event<> onClick;

  // Returns false when the button cannot be clicked now (not interactable or not active).
  bool Click();
};
