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

// The curves of a few multiplications are inlined into the frame pass of the tweens; the others
// are a call to EaseCurve, which takes t inside (0, 1).
float EaseCurve(Ease ease, float t);
inline float EaseValue(Ease ease, float t) {
  // The end points are exact for every curve, whatever the rounding of the formulas.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) / 2;
    default:
      return EaseCurve(ease, t);
  }
}

// "OutQuad" and back, for authored data and logs.
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);
