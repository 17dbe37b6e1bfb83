#pragma once
// The HUD's Brain counter: shows the stored count, rolling to each new value, and sends flying
// icons to itself when Brain points are granted.

#include "platform/math/Vector.hpp"
#include "platform/runtime/Component.hpp"
#include "platform/ui/Text.hpp"

template <typename T>
class TypeBuilder;

class BrainLabel : public Behaviour {
 public:
  Ref<Text> brain;
  Ref<GameObject> flyIcon;
  // The counter that most recently started; the static operations refresh this one.
  static Ref<BrainLabel>& instance();

  void UpdateBrain();
  static void Add(int amount);
  static bool TryRemove(int amount);
  static void AddFly(int amount, Vector2 pos);

  static void Reflect(TypeBuilder<BrainLabel>& t);

 protected:
  void Start() override;
  void Update() override;
};
