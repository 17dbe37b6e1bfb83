#pragma once
// A progress bar: its fill element spans the share `value` (0..1) of the bar's width.

#include "platform/runtime/Component.hpp"
#include "platform/ui/RectTransform.hpp"

template <typename T>
class TypeBuilder;

class Slider : public Behaviour {
 public:
  Ref<RectTransform> fillRect;

  float value() const { return value_; }
  // Clamped to 0..1.
  void SetValue(float value);

  static void Reflect(TypeBuilder<Slider>& t);

 protected:
  void Start() override { SetValue(value_); }

 private:
  float value_ = 0;
};
