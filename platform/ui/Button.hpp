#pragma once
// A clickable UI element. Its authored calls and its listeners run when it is clicked while it
// can be (Selectable.hpp): by the event system on a press and release over it, or by Click().

#include "platform/content/AuthoredEvent.hpp"
#include "platform/ui/Selectable.hpp"

template <typename T>
class TypeBuilder;

class Button : public Selectable {
 public:
  ActionEvent onClick;

  // Returns false when the button cannot be clicked now.
  bool Click() override;

  static void Reflect(TypeBuilder<Button>& t);
};
