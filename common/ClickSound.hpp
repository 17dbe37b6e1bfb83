#pragma once
// Plays the sound table's click when its button is pressed.
#include "platform/runtime/Component.hpp"
#include "platform/runtime/Event.hpp"

template <typename T>
class TypeBuilder;

namespace Zevra::Common {

class ClickSound : public Behaviour {
 public:
  // On: listens to the button on its object by itself; off: Click is bound by hand.
  bool autoInit = true;

  void Click();

  static void Reflect(TypeBuilder<ClickSound>& t);

 protected:
  void Start() override;
};

}  // namespace Zevra::Common
