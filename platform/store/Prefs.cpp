/*
 * Forwards each static call to the key-value store that is ambient at that moment, holding no
 * state of its own.
 */
#include "platform/store/Prefs.hpp"

#include "platform/runtime/Ambient.hpp"
#include "platform/store/KeyValueStore.hpp"

namespace {
// Looked up afresh on every call; a reference kept across calls could outlive its store.
KeyValueStore& Store() { return Ambient<KeyValueStore>::Get(); }
}  // namespace

int Prefs::GetInt(std::string_view key, int def) { return Store().GetInt(key, def); }
void Prefs::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
std::string Prefs::GetString(std::string_view key, std::string_view def) { return Store().GetString(key, def); }
// Handed over whole: looping over SetInt would make separate writes, and a kill between two would
// leave only some stored.
void Prefs::SetInts(std::initializer_list<std::pair<std::string_view, int>> values) { Store().SetInts(values); }
void Prefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
bool Prefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void Prefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void Prefs::DeleteAll() { Store().DeleteAll(); }
void Prefs::Save() { Store().Save(); }
UnsavedChanges Prefs::Unsaved() { return Store().Unsaved(); }
