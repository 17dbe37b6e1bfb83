/*
 * Turns a haptic kind into a log name and a list of motor timings, and counts what is played. Play
 * ties these together, logging and driving the motor independently of each other.
 */
#include "platform/haptics/Haptics.hpp"

#include <string>

#include "platform/log/Log.hpp"

std::string_view HapticName(HapticKind kind) {
  switch (kind) {
    case HapticKind::Selection:
      return "Selection";
    case HapticKind::Success:
      return "Success";
    case HapticKind::Warning:
      return "Warning";
    case HapticKind::Failure:
      return "Failure";
    case HapticKind::LightImpact:
      return "LightImpact";
    case HapticKind::MediumImpact:
      return "MediumImpact";
    case HapticKind::HeavyImpact:
      return "HeavyImpact";
    case HapticKind::RigidImpact:
      return "RigidImpact";
    case HapticKind::SoftImpact:
      return "SoftImpact";
    case HapticKind::None:
      return "None";
  }
  return "None";
}

// Each non-empty list has an odd length, so it starts and ends with the motor on. Success runs 20
// ms on, 60 off, 30 on: 110 ms in all.
std::vector<int> HapticTimings(HapticKind kind) {
  // Short taps for the light kinds, a double or triple buzz for the ones that warn.
  switch (kind) {
    case HapticKind::Selection: return {10};
    case HapticKind::Success: return {20, 60, 30};
    case HapticKind::Warning: return {30, 60, 30};
    case HapticKind::Failure: return {40, 50, 40, 50, 60};
    case HapticKind::LightImpact: return {15};
    case HapticKind::MediumImpact: return {25};
    case HapticKind::HeavyImpact: return {40};
    case HapticKind::RigidImpact: return {20};
    case HapticKind::SoftImpact: return {15};
    case HapticKind::None: break;
  }
  return {};
}

void Haptics::Play(HapticKind kind) {
  // Leaving before the count keeps None out of Counts().
  if (kind == HapticKind::None) return;
  ++counts_[kind];
  if (mode_ == HapticsMode::Log) Log::Info("Haptic: " + std::string(HapticName(kind)));
  if (motor_) motor_(HapticTimings(kind));
}

int Haptics::Count(HapticKind kind) const {
  // Looked up with find, since operator[] would add a zero entry for a kind never played.
  auto it = counts_.find(kind);
  return it == counts_.end() ? 0 : it->second;
}
