#pragma once
// Short haptic feedback for level moves, through the platform's haptics, and the player's
// persisted vibration switch.

#include <string_view>

#include "common/Singleton.hpp"
#include "platform/haptics/Haptics.hpp"

template <typename T>
class TypeBuilder;

namespace Zevra::Common {

class VibrateManager : public Singleton<VibrateManager> {
 public:
  // Persisted as 1 (muted) or 0; absent on a fresh install, which reads as on.
  static constexpr std::string_view muteVibrateKey = "vibrate";

  bool isMute = false;  // the last value given to SetIsMute in this run

  bool IsMute() const;
  void SetIsMute(bool mute);

  // Plays the pattern once unless the player switched vibration off.
  void Haptic(HapticKind kind);
  // For calls that name no pattern: there is nothing to play.
  void Haptic();

  static void Reflect(TypeBuilder<VibrateManager>& t);
};

}  // namespace Zevra::Common
