#pragma once
// The remote level order: fetched from Remote Config at every start, cached in "LevelSort.txt"
// for the starts that cannot fetch. Reports the end of its attempt through
// GameManager::fetchedValue.
#include <string>

class PluginManager {
 public:
  static inline int buildBundle = 9;

  // "android_data_level_9"
  static std::string RemoteKey();
  // Runs once per engine, right after the first scene has loaded.
  static void Init();
  static void InitFirebase();
  // The remote key's current value; empty when none was ever fetched.
  static std::string GetLevelRemote();
};
