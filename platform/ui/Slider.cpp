/*
 * Shows the value by moving the fill element's right anchor: 0.25 puts anchorMax.x at a quarter.
 */
#include "platform/ui/Slider.hpp"

#include <algorithm>

#include "platform/content/Reflect.hpp"

void Slider::SetValue(float value) {
  value_ = std::clamp(value, 0.0f, 1.0f);
  if (fillRect) fillRect->anchorMax.x = value_;
}

void Slider::Reflect(TypeBuilder<Slider>& t) { t.Field("fillRect", &Slider::fillRect); }

REGISTER_COMPONENT(Slider)
