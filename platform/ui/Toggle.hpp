#pragma once
// An on/off switch: a click flips it. Its graphic (the check mark object) is active exactly while
// it is on. A change of state runs onValueChanged with the new state: the authored calls, then
// the listeners.

#include "platform/content/AuthoredEvent.hpp"
#include "platform/ui/Selectable.hpp"

template <typename T>
class TypeBuilder;

class Toggle : public Selectable {
 public:
  Ref<GameObject> graphic;
  BoolActionEvent onValueChanged;

  bool isOn() const { return isOn_; }
  // Reports the change; setting the state it already has does nothing.
  void SetIsOn(bool on);
  // Changes the state and the graphic without reporting it.
  void SetIsOnWithoutNotify(bool on);

  // Flips the state; false when the toggle cannot be clicked now.
  bool Click() override;

  static void Reflect(TypeBuilder<Toggle>& t);

 protected:
  void Awake() override;

 private:
  void ShowGraphic() const;
  bool isOn_ = true;
};
