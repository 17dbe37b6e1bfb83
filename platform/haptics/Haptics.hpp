#pragma once
// The engine's haptics service (engine.services().Get<Haptics>()): plays named feedback
// patterns. Every pattern played is counted (the state dump shows the counts as "haptics"); in the window each one
// also logs a line such as "Haptic: Failure", and where a backend has a motor (the page, through
// navigator.vibrate) it is handed the pattern's timings.

#include <functional>
#include <map>
#include <string_view>
#include <vector>

enum class HapticKind {
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact,
  RigidImpact,
  SoftImpact,
  None,  // plays nothing
};

std::string_view HapticName(HapticKind kind);
// A plain motor's rendering of the kind: milliseconds on, off, on, … (empty for None).
std::vector<int> HapticTimings(HapticKind kind);

// Set by the program: headless counts quietly, the window logs as well.
enum class HapticsMode { Count, Log };

class Haptics {
 public:
  void SetMode(HapticsMode mode) { mode_ = mode; }
  HapticsMode mode() const { return mode_; }
  // Where a device has a vibration motor: called with each pattern's timings.
  void SetMotor(std::function<void(const std::vector<int>&)> motor) { motor_ = std::move(motor); }

  void Play(HapticKind kind);
  // Times the kind was played.
  int Count(HapticKind kind) const;
  // Every kind played at least once.
  const std::map<HapticKind, int>& Counts() const { return counts_; }

 private:
  HapticsMode mode_ = HapticsMode::Count;
  std::function<void(const std::vector<int>&)> motor_;
  std::map<HapticKind, int> counts_;
};
