/*
 * Checks the easing functions over all curves at their ends, at known points, and for overshoot
 * between the ends. Names are checked along the way by converting each curve to its name and back.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/tween/Ease.hpp"

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndRoundTripsItsName) {
  for (int i = 0; i < kEaseCount; ++i) {
    // Relies on the enumerators running from 0 to kEaseCount - 1 without gaps.
    auto ease = static_cast<Ease>(i);
    std::string name(EaseName(ease));
    // Exact at both ends, because tweens are expected to land on their end value with no rounding
    // left over.
    EXPECT_EQ(EaseValue(ease, 0), 0.0f) << name;
    EXPECT_EQ(EaseValue(ease, 1), 1.0f) << name;
    // Just inside the ends the curves are continuous with them.
    EXPECT_NEAR(EaseValue(ease, 1e-6f), 0.0f, 0.01f) << name;
    EXPECT_NEAR(EaseValue(ease, 1 - 1e-6f), 1.0f, 0.01f) << name;
    EXPECT_EQ(EaseFromName(name), ease);
  }
  EXPECT_FALSE(EaseFromName("OutWobble").has_value());
}

// InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and OutCirc at 0.5 is the square root of 0.75.
// InBounce at 0.5 mirrors OutBounce: 1 - 0.765625 = 0.234375.
TEST(EaseTest, KnownCurvesHaveTheirTextbookValues) {
  struct Case {
    Ease ease;
    float t, expected;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},           {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},         {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},     {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},       {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::InOutQuint, 0.25f, 0.015625f}, {Ease::InSine, 0.5f, 0.29289322f},
      {Ease::InOutSine, 0.5f, 0.5f},        {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},      {Ease::OutCirc, 0.5f, 0.8660254f},
      {Ease::OutBounce, 0.5f, 0.765625f},   {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBounce, 0.5f, 0.5f},      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},    {Ease::OutElastic, 0.5f, 1.015625f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
}

TEST(EaseTest, BackAndElasticOvershootBounceStaysInside) {
  // The bounce limits start at the opposite ends, so the first sample replaces or meets them.
  float backMax = 0, elasticMin = 0, bounceMin = 1, bounceMax = 0;
  for (int i = 1; i < 1000; ++i) {
    float t = i / 1000.0f;
    backMax = std::max(backMax, EaseValue(Ease::OutBack, t));
    elasticMin = std::min(elasticMin, EaseValue(Ease::InElastic, t));
    bounceMin = std::min(bounceMin, EaseValue(Ease::OutBounce, t));
    bounceMax = std::max(bounceMax, EaseValue(Ease::OutBounce, t));
  }
  EXPECT_NEAR(backMax, 1.1f, 0.01f);
  EXPECT_LT(elasticMin, -0.01f);
  EXPECT_GE(bounceMin, 0.0f);
  EXPECT_LE(bounceMax, 1.0f);
}
