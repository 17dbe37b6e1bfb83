#pragma once
// The engine's haptics service (engine.Extension<Haptics>()): plays named feedback patterns. There
// is no vibration motor here, so every pattern played is counted (the state dump shows the counts
// as "haptics"), and in the window each one also logs a line such as "Haptic: Failure".

#include <map>
#include <string_view>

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

// Set by the program: headless counts quietly, the window logs as well.
enum class HapticsMode { Count, Log };

class Haptics {
 public:
  void SetMode(HapticsMode mode) { mode_ = mode; }
  HapticsMode mode() const { return mode_; }

  void Play(HapticKind kind);
  // Times the kind was played.
  int Count(HapticKind kind) const;
  // Every kind played at least once.
  const std::map<HapticKind, int>& Counts() const { return counts_; }

 private:
  HapticsMode mode_ = HapticsMode::Count;
  std::map<HapticKind, int> counts_;
};
