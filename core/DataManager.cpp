#include "core/DataManager.hpp"

#include <algorithm>
#include <string>

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/runtime/Application.hpp"
#include "platform/runtime/StartHooks.hpp"
#include "platform/store/KeyValueStore.hpp"
#include "platform/store/Prefs.hpp"

namespace {

// Takes 64 bits so that a result outside the range of int reaches the clamp intact; the clamped
// value then fits an int.
int Clamped(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, 0, DataManager::kMaxCounter)); }

// A counter as stored, brought into range: an outside edit or an older build may have left
// anything there, and a negative level or one about to overflow must not reach the game.
int Counter(const char* key) {
  int stored = Prefs::GetInt(key, 0);
  int value = Clamped(stored);
  if (value != stored) {
    Log::Warning("DataManager: the stored '" + std::string(key) + "' (" + std::to_string(stored) +
                 ") is out of range 0.." + std::to_string(DataManager::kMaxCounter) + "; using " +
                 std::to_string(value));
    // A stored -5 is read as 0 and written back as 0, so the next read matches and gives no second
    // warning.
    Prefs::SetInt(key, value);
  }
  return value;
}

// A flag reads true only when exactly 1 is stored, and is written as 1 or 0.
bool Flag(const char* key) { return Prefs::GetInt(key, 0) == 1; }
void SetFlag(const char* key, bool value) { Prefs::SetInt(key, value ? 1 : 0); }

// The wins a level counter could not store, as the player numbers them: a win stores the
// number of the level won. Empty for anything but two numbers.
std::string LostLevels(const UnsavedChange& change) {
  const int* first = change.first ? std::get_if<int>(&*change.first) : nullptr;
  const int* last = change.last ? std::get_if<int>(&*change.last) : nullptr;
  if (!first || !last) return "";
  if (*first == *last) return "progress of level " + std::to_string(*first);
  return "progress of levels " + std::to_string(*first) + "–" + std::to_string(*last);
}

bool IsLevelCounter(const std::string& key) {
  return key == DataManager::CurrentLevelKey || key == DataManager::CurrentLevelDisplayKey;
}

// At quit, after a last try, one line names what the store still could not write.
void ReportUnsavedAtQuit() {
  Prefs::Save();
  UnsavedChanges unsaved = Prefs::Unsaved();
  if (unsaved.changes.empty()) return;
  // The shown number names the levels; the index only when it alone was lost.
  std::string levels;
  for (const char* counter : {DataManager::CurrentLevelDisplayKey, DataManager::CurrentLevelKey})
    for (const UnsavedChange& change : unsaved.changes)
      if (levels.empty() && change.key == counter) levels = LostLevels(change);
  std::string keys;
  int keyCount = 0;
  for (const UnsavedChange& change : unsaved.changes)
    if (levels.empty() || !IsLevelCounter(change.key)) keys += (keyCount++ ? ", '" : "'") + change.key + "'";
  if (keyCount) keys = (keyCount == 1 ? "key " : "keys ") + keys;
  std::string what = levels.empty() ? keys : keys.empty() ? levels : levels + " and " + keys;
  Log::Error("DataManager: " + what + " not saved: " + unsaved.reason);
}

void ListenForQuit() { Application::quitting().Subscribe(ReportUnsavedAtQuit); }
RUN_AT_START(ListenForQuit);

}  // namespace

int DataManager::CurrentLevel() { return Counter(CurrentLevelKey); }
void DataManager::SetCurrentLevel(int value) { Prefs::SetInt(CurrentLevelKey, Clamped(value)); }
int DataManager::CurrentLevelDisplay() { return Counter(CurrentLevelDisplayKey); }
void DataManager::SetCurrentLevelDisplay(int value) { Prefs::SetInt(CurrentLevelDisplayKey, Clamped(value)); }
void DataManager::SetLevelProgress(int level, int display) {
  Prefs::SetInts({{CurrentLevelKey, Clamped(level)}, {CurrentLevelDisplayKey, Clamped(display)}});
}
int DataManager::Brain() { return Counter(BrainKey); }
int DataManager::RateIndex() { return Counter(RateIndexKey); }
void DataManager::SetRateIndex(int value) { Prefs::SetInt(RateIndexKey, Clamped(value)); }
int DataManager::ReportChangeConfig() { return Prefs::GetInt(ReportChangeConfigKey, 0); }
void DataManager::SetReportChangeConfig(int value) { Prefs::SetInt(ReportChangeConfigKey, value); }
bool DataManager::IsDoneTutorials() { return Flag(IsDoneTutorialKey); }
void DataManager::SetIsDoneTutorials(bool value) { SetFlag(IsDoneTutorialKey, value); }
bool DataManager::IsRated() { return Flag(IsRatedKey); }
void DataManager::SetIsRated(bool value) { SetFlag(IsRatedKey, value); }

void DataManager::SetBrain(int value) {
  Prefs::SetInt(BrainKey, Clamped(value));
  // A listener that reads Brain here gets the new balance. The event is raised even when the value
  // did not change.
  OnChangeBrain().Invoke();
}

bool DataManager::TryRemoveBrain(int amount) {
  if (Brain() < amount) return false;
  // With 5 held, paying 3 leaves 2 and paying 5 leaves 0, while 6 was refused above.
  SetBrain(Clamped(int64_t{Brain()} - amount));
  return true;
}

Event<>& DataManager::OnChangeBrain() {
  struct Holder {
    Event<> event;
  };
  return Engine::Current().moduleStates().Of<Holder>().event;
}
