#pragma once
// The current engine's key-value store, as game code reads and writes it.

#include <initializer_list>
#include <string>
#include <string_view>

struct UnsavedChanges;

class Prefs {
 public:
  static int GetInt(std::string_view key, int def = 0);
  static void SetInt(std::string_view key, int value);
  static std::string GetString(std::string_view key, std::string_view def = "");
  static void SetString(std::string_view key, std::string_view value);
  // All or none, in one write.
  static void SetInts(std::initializer_list<std::pair<std::string_view, int>> values);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save();
  // What the store took but could not write yet; it keeps trying.
  static UnsavedChanges Unsaved();
};
