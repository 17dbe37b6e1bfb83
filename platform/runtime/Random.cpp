#include "platform/runtime/Random.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "platform/runtime/Engine.hpp"

namespace {
std::mt19937& Generator() { return Engine::Current().random(); }
}  // namespace

void Random::InitState(uint32_t seed) { Generator().seed(seed); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(Generator());
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  float above = std::nextafter(max, std::numeric_limits<float>::infinity());
  return std::min(max, std::uniform_real_distribution<float>(min, above)(Generator()));
}

float Random::value() { return Range(0.0f, 1.0f); }
