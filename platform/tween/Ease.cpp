/*
 * Computes the easing curves that the header does not inline, and converts between curves and
 * their names. EaseValue handles t at or beyond the ends before it calls EaseCurve, and the
 * formulas rely on that: at t = 0 InExpo would give 2^-10, about 0.001, and past 1 InCirc would
 * take the root of a negative number. Names are found by position in kNames, so the table and the
 * enum must keep the same order.
 */
#include "platform/tween/Ease.hpp"

#include <array>
#include <cmath>

#include "platform/math/Vector.hpp"

namespace {

constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
// Phase per unit of 10t: one wave takes 3 units, or 0.3 of the tween. The in-out curve runs on 20t
// with waves of 4.5 units, or 0.225 of the tween.
constexpr float kElastic = 2 * kPi / 3;
constexpr float kElasticInOut = 2 * kPi / 4.5f;

// Four parabolic hops, each a quarter as high as the one before.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  // The hops join at 1 because n is d squared: at t = 2/d the second hop gives 0.5 * 0.5 + 0.75 =
  // 1, and its low point, at 1.5/d, is 0.75.
  auto hop = [&](float centre, float top) { return n * (t - centre / d) * (t - centre / d) + top; };
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) return hop(1.5f, 0.75f);
  if (t < 2.5f / d) return hop(2.25f, 0.9375f);
  return hop(2.625f, 0.984375f);
}

// In/out of a power curve: t^n, mirrored, and the two halves joined.
float InPower(float t, int n) { return std::pow(t, static_cast<float>(n)); }
float OutPower(float t, int n) { return 1 - std::pow(1 - t, static_cast<float>(n)); }
// The factor 2^(n-1) makes the halves meet: for n = 3 and t = 0.5 the first formula gives 4 *
// 0.125 = 0.5 and the second 1 - 1/2.
float InOutPower(float t, int n) {
  return t < 0.5f ? std::pow(2.0f, static_cast<float>(n - 1)) * std::pow(t, static_cast<float>(n))
                  : 1 - std::pow(-2 * t + 2, static_cast<float>(n)) / 2;
}

// clang-format off
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};
// clang-format on

}  // namespace

float EaseCurve(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
    case Ease::InQuad:
    case Ease::OutQuad:
    case Ease::InOutQuad:
      return EaseValue(ease, t);  // inlined where it is called
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InCubic:
      return InPower(t, 3);
    case Ease::OutCubic:
      return OutPower(t, 3);
    case Ease::InOutCubic:
      return InOutPower(t, 3);
    case Ease::InQuart:
      return InPower(t, 4);
    case Ease::OutQuart:
      return OutPower(t, 4);
    case Ease::InOutQuart:
      return InOutPower(t, 4);
    case Ease::InQuint:
      return InPower(t, 5);
    case Ease::OutQuint:
      return OutPower(t, 5);
    case Ease::InOutQuint:
      return InOutPower(t, 5);
    case Ease::InExpo:
      return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo:
      return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InBack:
      // The squared term outweighs the cubed one early on, so the value first dips below 0: t =
      // 0.5 gives about 0.338 - 0.425 = -0.088.
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      float u = 2 * t;
      return t < 0.5f ? u * u * ((kBackInOut + 1) * u - kBackInOut) / 2
                      : ((u - 2) * (u - 2) * ((kBackInOut + 1) * (u - 2) + kBackInOut) + 2) / 2;
    }
    case Ease::InElastic:
      return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * kElastic);
    case Ease::OutElastic:
      return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * kElastic) + 1;
    case Ease::InOutElastic: {
      float wave = std::sin((20 * t - 11.125f) * kElasticInOut) / 2;
      return t < 0.5f ? -std::pow(2.0f, 20 * t - 10) * wave
                      : std::pow(2.0f, -20 * t + 10) * wave + 1;
    }
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only for a value outside the enum.
  return t;
}

// The value must be one of the enumerators, since it indexes the table directly.
std::string_view EaseName(Ease ease) { return kNames[static_cast<size_t>(ease)]; }

// Matches the exact spelling, case included; an unknown name gives null.
std::optional<Ease> EaseFromName(std::string_view name) {
  for (int i = 0; i < kEaseCount; ++i)
    if (kNames[static_cast<size_t>(i)] == name) return static_cast<Ease>(i);
  return std::nullopt;
}
