/*
 * Typed reads and writes over the Find and Put that each store supplies, plus the in-memory store
 * built on a sorted map. A read falls back to the caller's default both for a missing key and for
 * a value of the other kind.
 */
#include "platform/store/KeyValueStore.hpp"

int KeyValueStore::GetInt(std::string_view key, int def) const {
  auto value = Find(key);
  if (value)
    if (const int* i = std::get_if<int>(&*value)) return *i;
  return def;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view def) const {
  auto value = Find(key);
  // Find returned its own copy, so the string can be moved out without touching the store.
  if (value)
    if (std::string* s = std::get_if<std::string>(&*value)) return std::move(*s);
  return std::string(def);
}

void KeyValueStore::SetInts(std::initializer_list<std::pair<std::string_view, int>> values) {
  std::vector<std::pair<std::string, StoreValue>> all;
  for (auto& [key, value] : values) all.emplace_back(std::string(key), value);
  PutAll(std::move(all));
}

// Puts in list order, so the last of two equal keys wins. SqliteStore overrides this to write the
// group in one transaction.
void KeyValueStore::PutAll(std::vector<std::pair<std::string, StoreValue>> values) {
  for (auto& [key, value] : values) Put(key, std::move(value));
}

void MemoryStore::DeleteKey(std::string_view key) {
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

std::vector<StoreEntry> MemoryStore::Entries() const {
  std::vector<StoreEntry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, value] : values_) entries.push_back({key, value});
  return entries;
}

std::optional<StoreValue> MemoryStore::Find(std::string_view key) const {
  if (auto it = values_.find(key); it != values_.end()) return it->second;
  return std::nullopt;
}

// Looks up by view first, so a key string is built only for a new entry.
void MemoryStore::Put(std::string_view key, StoreValue value) {
  if (auto it = values_.find(key); it != values_.end())
    it->second = std::move(value);
  else
    values_.emplace(std::string(key), std::move(value));
}
