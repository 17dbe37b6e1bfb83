#pragma once
// A headless engine on the virtual clock, for tests that step frames.

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.hpp"

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : engine(std::make_unique<Engine>()) {}
  std::unique_ptr<Engine> engine;
};
