#pragma once
// A popup's open and close motion: its panel (the first child) pops in and shrinks away, the
// backdrop fades; or authored tweens by id.
#include <functional>
#include <string>

#include "platform/runtime/Component.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/Tween.hpp"

template <typename T>
class TypeBuilder;

class UIAnimation : public Behaviour {
 public:
  bool isChild = true;
  float durationShow = 0.5f;
  float durationHide = 0.25f;
  std::string showKey;
  std::string hideKey;

  void Show(std::function<void()> callback = {});
  void Hide(std::function<void()> callback = {});

  static void Reflect(TypeBuilder<UIAnimation>& t);

 private:
  // The panel (first live child), or the object itself; null (after one error line) when the
  // panel is missing.
  Transform* Animated();
  void Run(Transform* animated, float from, float to, float duration, Ease ease,
           float backdropAlpha, std::function<void()> callback);
  void StopRunning();

  Tween motion_;    // the panel's scale, or the wait for the authored tweens
  Tween backdrop_;  // the backdrop's fade
};
