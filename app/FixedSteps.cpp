#include "app/FixedSteps.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.hpp"

int FixedSteps::Due(double realSeconds) {
  constexpr double kFrame = Engine::kVirtualFrame;
  // A frame that comes a little early still counts, or the loop would alternate 0 and 2.
  constexpr double kEarly = kFrame * 0.05;
  owed_ += std::max(0.0, realSeconds);
  int due = static_cast<int>(std::floor((owed_ + kEarly) / kFrame));
  if (due > kMostPerFrame) {
    owed_ = 0;
    return kMostPerFrame;
  }
  owed_ = std::max(0.0, owed_ - due * kFrame);
  return due;
}
