#pragma once
// What the finger can press and click: buttons and toggles. A click reaches it only while it is
// interactable, active and enabled, and every canvas group on it and above it is interactable.
// While the finger holds it down it tints its target graphic with pressedColor, and a tap keeps
// the tint long enough to be seen.

#include "platform/math/Vector.hpp"
#include "platform/runtime/Component.hpp"
#include "platform/ui/Graphic.hpp"

template <typename T>
class TypeBuilder;

class Selectable : public Behaviour {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // the first graphic on the same object when not set
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  // The shortest time the pressed tint shows, however quick the tap (unscaled seconds).
  static constexpr float kShortestPress = 0.12f;

  bool IsInteractable() const;
  // Set by the event system while the finger holds it down.
  void SetPressed(bool pressed);
  bool pressed() const { return pressed_; }

  // What a whole click does; false when it cannot be clicked now.
  virtual bool Click() = 0;

  static void Reflect(TypeBuilder<Selectable>& t);

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  void ApplyTint() const;
  bool pressed_ = false;
  bool tinted_ = false;
  float pressedAt_ = 0;
};
