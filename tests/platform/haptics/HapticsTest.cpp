#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/haptics/Haptics.hpp"
#include "platform/log/Log.hpp"
#include "platform/script/StateDump.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

class HapticsTest : public EngineTest {
 protected:
  Haptics& haptics() { return engine->services().Get<Haptics>(); }
};

TEST_F(HapticsTest, CountsEveryKindButNone) {
  const HapticKind kinds[] = {
      HapticKind::Selection,   HapticKind::Success,     HapticKind::Warning,
      HapticKind::Failure,     HapticKind::LightImpact, HapticKind::MediumImpact,
      HapticKind::HeavyImpact, HapticKind::RigidImpact, HapticKind::SoftImpact};
  int times = 0;
  for (HapticKind kind : kinds)
    for (int i = 0, n = ++times; i < n; ++i) haptics().Play(kind);
  haptics().Play(HapticKind::None);
  times = 0;
  for (HapticKind kind : kinds) EXPECT_EQ(haptics().Count(kind), ++times) << HapticName(kind);
  EXPECT_EQ(haptics().Count(HapticKind::None), 0);
  EXPECT_EQ(haptics().Counts().size(), 9u);
}

TEST_F(HapticsTest, TheWindowLogsEachPattern) {
  LogCapture log;
  haptics().Play(HapticKind::Failure);
  EXPECT_TRUE(log.Lines().empty());
  haptics().SetMode(HapticsMode::Log);
  haptics().Play(HapticKind::Failure);
  haptics().Play(HapticKind::None);
  haptics().Play(HapticKind::SoftImpact);
  EXPECT_EQ(log.Joined(), "[info] Haptic: Failure\n[info] Haptic: SoftImpact\n");
  EXPECT_EQ(haptics().Count(HapticKind::Failure), 2);
}

TEST_F(HapticsTest, TheDumpShowsTheCountsOfTheRunningGame) {
  EXPECT_EQ(StateDump::Capture(*engine)["haptics"], nlohmann::json::object());
  haptics().Play(HapticKind::Failure);
  haptics().Play(HapticKind::Failure);
  haptics().Play(HapticKind::SoftImpact);
  EXPECT_EQ(StateDump::Capture(*engine)["haptics"],
            (nlohmann::json{{"Failure", 2}, {"SoftImpact", 1}}));
  engine.reset();
  PlatformEngine fresh;
  EXPECT_EQ(StateDump::Capture(fresh)["haptics"], nlohmann::json::object());
}

}  // namespace
