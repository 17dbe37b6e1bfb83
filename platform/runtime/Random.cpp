#include "platform/runtime/Random.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "platform/runtime/Ambient.hpp"

namespace {
std::mt19937& Generator() { return Ambient<std::mt19937>::Get(); }
}  // namespace

void Random::InitState(uint32_t seed) { Generator().seed(seed); }

// The draws are our own arithmetic on the generator's words, not std:: distributions, whose
// results differ between standard libraries: a seed gives the same game natively and in the page.
int Random::Range(int min, int max) {
  if (max <= min) return min;
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  // Words past the last whole multiple of the span are drawn again, so no value is favoured.
  uint32_t limit = std::numeric_limits<uint32_t>::max() - std::numeric_limits<uint32_t>::max() % span;
  uint32_t word = 0;
  do word = static_cast<uint32_t>(Generator()()); while (word >= limit);
  return static_cast<int>(static_cast<int64_t>(min) + word % span);
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // 24 bits, as many as a float holds: 0 and 1 both included.
  float unit = static_cast<float>(static_cast<uint32_t>(Generator()()) >> 8) / 16777215.0f;
  return std::clamp(min + unit * (max - min), min, max);
}

float Random::value() { return Range(0.0f, 1.0f); }
