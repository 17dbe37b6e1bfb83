#pragma once
// The player's persisted progress: integers in the key-value store under fixed keys, written at
// once on every set.

#include "platform/runtime/Event.hpp"

class DataManager {
 public:
  static constexpr const char* CurrentLevelKey = "CurrentLevel";
  static constexpr const char* CurrentLevelDisplayKey = "CurrentLevelDisplayKey";
  static constexpr const char* BrainKey = "BrainKey";
  static constexpr const char* RateIndexKey = "RateIndexKey";
  static constexpr const char* ReportChangeConfigKey = "ReportChangeConfigKey";
  static constexpr const char* IsDoneTutorialKey = "IsDoneTutorial";
  static constexpr const char* IsRatedKey = "IsRated";

  // Every counter is read clamped to 0..kMaxCounter (a stored value out of range gets one warning
  // and is stored back clamped), so adding one never overflows.
  static constexpr int kMaxCounter = 1'000'000'000;

  // Index, from 0, into the level order of the level to play.
  static int CurrentLevel();
  static void SetCurrentLevel(int value);
  // Both level counters in one write, so no kill between them leaves the shown number off by one.
  static void SetLevelProgress(int level, int display);
  // Levels completed as the player counts them; the HUD shows this plus 1.
  static int CurrentLevelDisplay();
  static void SetCurrentLevelDisplay(int value);
  static int Brain();
  // Raises OnChangeBrain after the write.
  static void SetBrain(int value);
  static int RateIndex();
  static void SetRateIndex(int value);
  static int ReportChangeConfig();
  static void SetReportChangeConfig(int value);
  // True only when the stored value is exactly 1.
  static bool IsDoneTutorials();
  static void SetIsDoneTutorials(bool value);
  // The player pressed RATE NOW once: the rate popup is not offered again. True only when the
  // stored value is exactly 1.
  static bool IsRated();
  static void SetIsRated(bool value);
  // The first level's hint is free.
  static bool IsFreeHint() { return CurrentLevelDisplay() == 0; }

  // False and nothing changed when the balance is short; else pays and raises OnChangeBrain.
  static bool TryRemoveBrain(int amount);

  static Event<>& OnChangeBrain();
};
