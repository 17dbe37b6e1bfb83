#pragma once
// The game's persisted progress and settings: integers and strings under string keys. A key holds
// one kind at a time; setting the other kind replaces it, and reading it as the wrong kind gives
// the caller's default.

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using StoreValue = std::variant<int, std::string>;

struct StoreEntry {
  std::string key;
  StoreValue value;
  bool operator==(const StoreEntry&) const = default;
};

// What a store took but could not get into lasting storage, and why ("disk full").
struct UnsavedChange {
  std::string key;
  // The first value that could not be written and the latest one; none is a deletion.
  std::optional<StoreValue> first, last;
};
struct UnsavedChanges {
  std::string reason;
  std::vector<UnsavedChange> changes;  // sorted by key
};

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  int GetInt(std::string_view key, int def = 0) const;
  void SetInt(std::string_view key, int value) { Put(key, value); }
  std::string GetString(std::string_view key, std::string_view def = "") const;
  void SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }
  // All or none: a kill part-way leaves none of them written.
  void SetInts(std::initializer_list<std::pair<std::string_view, int>> values);
  bool HasKey(std::string_view key) const { return Find(key).has_value(); }
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Makes every write so far survive a power cut, not just a killed process.
  virtual void Save() = 0;
  // Every key with its value, sorted by key.
  virtual std::vector<StoreEntry> Entries() const = 0;
  // Nothing for a store that never promised to last.
  virtual UnsavedChanges Unsaved() const { return {}; }

 protected:
  virtual std::optional<StoreValue> Find(std::string_view key) const = 0;
  virtual void Put(std::string_view key, StoreValue value) = 0;
  virtual void PutAll(std::vector<std::pair<std::string, StoreValue>> values);
};

// Lives only as long as the object; for tests and for a run that must not touch the disk.
class MemoryStore : public KeyValueStore {
 public:
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override { values_.clear(); }
  void Save() override {}  // nothing to flush
  std::vector<StoreEntry> Entries() const override;

 protected:
  std::optional<StoreValue> Find(std::string_view key) const override;
  void Put(std::string_view key, StoreValue value) override;

 private:
  std::map<std::string, StoreValue, std::less<>> values_;
};
