#pragma once
// The catalogue of the game's analytics events: each operation builds one event's name and
// parameters and hands them to Firebase through the gate of FirebaseManager. Main thread only.

namespace Korvan {

class FirebaseManager;

class AnalyticsManager {
 public:
  // A level object was made and begun; `level` is the displayed level counter plus 1.
  static void LogEventLevelStart(int level);
  // A level was completed; `level` is the number its start carried. Also sets "level_reach".
  static void LogEventLevelPassed(int level);
  static void LogEventLevelPassed(int level, int time_played);

 private:
  // Null while the game is quitting; the event is then dropped.
  static FirebaseManager* m_FirebaseManager();
};

}  // namespace Korvan
