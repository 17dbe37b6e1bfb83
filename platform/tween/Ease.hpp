#pragma once
// Easing curves: map the share of a tween's time that has passed (0..1) to the share of the way
// its value has gone. Every curve gives 0 at 0 and 1 at 1; Back and Elastic overshoot in between.

#include <cstdint>
#include <optional>
#include <string_view>

// clang-format off
enum class Ease : uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
// clang-format on
constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

float EaseValue(Ease ease, float t);

// "OutQuad" and back, for authored data and logs.
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);
