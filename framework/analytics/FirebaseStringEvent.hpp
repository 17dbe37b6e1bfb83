#pragma once
// The Firebase event names the analytics catalogue sends.

namespace Korvan {

struct FirebaseStringEvent {
  static constexpr const char* level_start = "level_start";
  static constexpr const char* level_passed = "level_passed";
};

}  // namespace Korvan
