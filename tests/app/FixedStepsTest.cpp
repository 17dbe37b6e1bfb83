/*
 * Feeds lists of real frame times to a step counter and checks how many fixed steps each call
 * reports, including time carried between calls.
 */
#include "app/FixedSteps.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.hpp"

TEST(FixedSteps, TurnsRealTimeIntoWholeFramesAndCatchesUpAFewAtMost) {
  constexpr double f = Engine::kVirtualFrame;
  struct Case {
    const char* what;
    std::vector<double> real;
    std::vector<int> due;
  };
  // After 2.5 frames two steps are due; the half left over joins the next half to make one more.
  const Case cases[] = {
      {"paced frames", {f, f, f}, {1, 1, 1}},
      {"a little early still counts", {f * 0.97, f * 0.97}, {1, 1}},
      {"a fast loop waits for a whole frame", {f / 3, f / 3, f / 3, f / 3}, {0, 0, 1, 0}},
      {"a slow frame catches up", {2.5 * f, 0.5 * f}, {2, 1}},
      {"a stall catches up a few and drops the rest", {0.25, f}, {FixedSteps::kMostPerFrame, 1}},
      {"time never runs back", {-1, f}, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new counter for each case, so no leftover time crosses over.
    FixedSteps steps;
    std::vector<int> due;
    for (double r : c.real) due.push_back(steps.Due(r));
    EXPECT_EQ(due, c.due);
  }
}
