#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/log/Log.hpp"

// Log lines are asserted through LogCapture; on the console they only drown the test report.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  Log::SetStderr(std::getenv("RIDDLET_TEST_LOG") != nullptr);
  return RUN_ALL_TESTS();
}
