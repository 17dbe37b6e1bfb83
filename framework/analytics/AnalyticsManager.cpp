#include "framework/analytics/AnalyticsManager.hpp"

#include <string>
#include <vector>

#include "framework/analytics/FirebaseManager.hpp"
#include "framework/analytics/FirebaseStringEvent.hpp"

namespace Korvan {

namespace {

// The event, then the furthest level reached as a user property.
void LevelPassed(int level, std::vector<Firebase::Parameter> parameters,
                 FirebaseManager* firebase) {
  if (!firebase) return;
  firebase->LogAnalyticsEvent(FirebaseStringEvent::level_passed, parameters);
  firebase->SetUserProperty("level_reach", std::to_string(level));
}

}  // namespace

FirebaseManager* AnalyticsManager::m_FirebaseManager() { return FirebaseManager::Instance(); }

// Levels go as decimal text; only counters are integer parameters.
void AnalyticsManager::LogEventLevelStart(int level) {
  if (FirebaseManager* firebase = m_FirebaseManager())
    firebase->LogAnalyticsEvent(FirebaseStringEvent::level_start,
                                {{"level", std::to_string(level)}});
}

void AnalyticsManager::LogEventLevelPassed(int level) {
  LevelPassed(level, {{"level", std::to_string(level)}}, m_FirebaseManager());
}

void AnalyticsManager::LogEventLevelPassed(int level, int time_played) {
  LevelPassed(level, {{"level", std::to_string(level)}, {"time", std::to_string(time_played)}},
              m_FirebaseManager());
}

}  // namespace Korvan
