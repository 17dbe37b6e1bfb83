#pragma once
// The game's random numbers, from one generator per engine seeded by --seed, so a headless run
// with the same seed and script plays the same.

#include <cstdint>

class Random {
 public:
  static void InitState(uint32_t seed);
  // min inclusive, max exclusive; min when the range is empty.
  static int Range(int min, int max);
  // Both ends inclusive.
  static float Range(float min, float max);
  static float value();  // in [0, 1]
};
