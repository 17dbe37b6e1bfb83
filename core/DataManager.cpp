#include "core/DataManager.hpp"

#include "platform/store/Prefs.hpp"

int DataManager::CurrentLevel() { return Prefs::GetInt(CurrentLevelKey, 0); }
void DataManager::SetCurrentLevel(int value) { Prefs::SetInt(CurrentLevelKey, value); }
int DataManager::CurrentLevelDisplay() { return Prefs::GetInt(CurrentLevelDisplayKey, 0); }
void DataManager::SetCurrentLevelDisplay(int value) { Prefs::SetInt(CurrentLevelDisplayKey, value); }
int DataManager::Brain() { return Prefs::GetInt(BrainKey, 0); }
int DataManager::RateIndex() { return Prefs::GetInt(RateIndexKey, 0); }
void DataManager::SetRateIndex(int value) { Prefs::SetInt(RateIndexKey, value); }
int DataManager::ReportChangeConfig() { return Prefs::GetInt(ReportChangeConfigKey, 0); }
void DataManager::SetReportChangeConfig(int value) { Prefs::SetInt(ReportChangeConfigKey, value); }
bool DataManager::IsDoneTutorials() { return Prefs::GetInt(IsDoneTutorialKey, 0) == 1; }
void DataManager::SetIsDoneTutorials(bool value) { Prefs::SetInt(IsDoneTutorialKey, value ? 1 : 0); }

void DataManager::SetBrain(int value) {
  Prefs::SetInt(BrainKey, value);
  OnChangeBrain().Invoke();
}

bool DataManager::TryRemoveBrain(int amount) {
  if (Brain() < amount) return false;
  SetBrain(Brain() - amount);
  return true;
}

Event<>& DataManager::OnChangeBrain() {
  static Event<> event;
  return event;
}
