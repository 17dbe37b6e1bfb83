/*
 * Checks three static Utils helpers against small fixed inputs: a box test in x and y, a layer
 * mask test and a random pick from an array.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "common/Utils.hpp"
#include "platform/services/PlatformServices.hpp"
#include "tests/support/EngineFixture.hpp"

using Zevra::Common::Utils;

TEST(UtilsTest, APointOnTheBoxEdgeIsInsideAndDepthIsIgnored) {
  const Bounds box{{1, 2, 5}, {4, 2, 0}};  // x 1 +- 2, y 2 +- 1, no depth
  const struct {
    Vector2 point;
    bool inside;
  } cases[] = {
      {{1, 2}, true},      {{-1, 1}, true},      {{3, 3}, true},      {{3.01f, 2}, false},
      {{1, 0.99f}, false}, {{-1.01f, 3}, false}, {{1, 3.01f}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Utils::CheckContainBound2D(box, c.point), c.inside) << c.point.x << "," << c.point.y;
}

TEST(UtilsTest, ALayerIsInTheMaskWhenItsBitIsSet) {
  PlatformEngine engine;
  GameObject* object = GameObject::Create("Shape");
  object->SetLayer(5);
  EXPECT_TRUE(Utils::IsInLayerMask(*object, 1 << 5 | 1));
  // All bits but bit 5 are set here, so the answer can depend on the layer's own bit alone.
  EXPECT_FALSE(Utils::IsInLayerMask(*object, ~(1 << 5)));
  object->SetLayer(31);
  EXPECT_TRUE(Utils::IsInLayerMask(*object, -1));
}

TEST(UtilsTest, GetRandomDrawsEveryElementAndRefusesAnEmptyArray) {
  PlatformEngine engine;
  const std::vector<int> masks{10, 20, 30};
  std::set<int> seen;
  // If the three elements are equally likely, 200 draws miss a given one with probability
  // (2/3)^200, so the result does not hang on luck.
  for (int i = 0; i < 200; ++i) seen.insert(Utils::GetRandom(masks));
  EXPECT_EQ(seen, (std::set<int>{10, 20, 30}));
  EXPECT_THROW(Utils::GetRandom(std::vector<int>{}), std::out_of_range);
}
