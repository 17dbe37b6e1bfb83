/*
 * Turns game and advert moments into analytics events. The public calls build text or integer
 * parameters and pass them through the local helpers to FirebaseManager, and the event is dropped
 * silently when it has no instance. Some events also go to the attribution service, or only there,
 * and that route does not depend on the manager. Impression counts and days played are kept in
 * Prefs, so the reported totals build on earlier calls.
 */
#include "framework/analytics/AnalyticsManager.hpp"

#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "framework/analytics/FirebaseManager.hpp"
#include "framework/analytics/FirebaseStringEvent.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/sdk/Attribution.hpp"
#include "platform/sdk/ServiceClock.hpp"
#include "platform/store/Prefs.hpp"

namespace Korvan {

namespace {

using Parameters = std::vector<Firebase::Parameter>;

void Send(const char* name, const Parameters& parameters) {
  if (FirebaseManager* firebase = FirebaseManager::Instance()) firebase->LogAnalyticsEvent(name, parameters);
}

void SendBare(const char* name) {
  if (FirebaseManager* firebase = FirebaseManager::Instance()) firebase->LogAnalyticsEvent(name);
}

// The empty default lets an event go out with its name alone.
void SendAttribution(const char* name, const std::map<std::string, std::string>& values = {}) {
  Attribution::Instance().SendEvent(name, values);
}

// The event, then the furthest level reached as a user property.
void LevelPassed(int level, const Parameters& parameters) {
  FirebaseManager* firebase = FirebaseManager::Instance();
  // Without a manager both the event and the user property are skipped.
  if (!firebase) return;
  firebase->LogAnalyticsEvent(FirebaseStringEvent::level_passed, parameters);
  firebase->SetUserProperty("level_reach", std::to_string(level));
}

// The stored count grows first, so it counts what started showing whatever the gate says.
void Impression(const char* key) {
  // An absent key reads as 0, so the first impression reports 1 and a stored 4 reports 5. The same
  // string names the stored counter and the event in both services, so changing it would also
  // restart the count.
  int count = Prefs::GetInt(key, 0) + 1;
  Prefs::SetInt(key, count);
  Send(key, {{"ImpdauPassed", static_cast<std::int64_t>(count)}});
  // The attribution values are a map of strings, so the count goes as text here and as a 64-bit
  // integer to Firebase.
  SendAttribution(key, {{"ImpdauPassed", std::to_string(count)}});
}

// Connectivity is read as the event is built, so it describes the moment of the call. Any non-zero
// hasAds becomes "Yes".
Parameters ShowParameters(int hasAds, const std::string& placement) {
  return {{"has_ads", std::string(hasAds != 0 ? "Yes" : "No")},
          {"internet_available", AnalyticsManager::HasInternet()},
          {"placement", placement}};
}

// Day of the year, 1 to 366, on the device's local clock.
int DayOfYear() {
  std::time_t now = static_cast<std::time_t>(ServiceClock::DeviceSeconds(Engine::Current()));
  std::tm local{};
  // localtime_r fills the caller's own struct instead of a shared static buffer, so other calls
  // cannot overwrite it.
  localtime_r(&now, &local);
  // tm_yday counts from 0: 1 January gives 0 + 1 = 1, and 31 December of a leap year gives 365 + 1
  // = 366.
  return local.tm_yday + 1;
}

}  // namespace

FirebaseManager* AnalyticsManager::m_FirebaseManager() { return FirebaseManager::Instance(); }

// Returns text, not a bool, because the value goes directly into an event parameter.
std::string AnalyticsManager::HasInternet() {
  return Engine::Current().reachability().Reachable() ? "Yes" : "No";
}

// Levels go as decimal text; only counters are integer parameters.
void AnalyticsManager::LogEventLevelStart(int level) {
  Send(FirebaseStringEvent::level_start, {{"level", std::to_string(level)}});
}

void AnalyticsManager::LogEventLevelPassed(int level) { LevelPassed(level, {{"level", std::to_string(level)}}); }

void AnalyticsManager::LogEventLevelPassed(int level, int time_played) {
  LevelPassed(level, {{"level", std::to_string(level)}, {"time", std::to_string(time_played)}});
}

void AnalyticsManager::LogEventLevelFailed(int level) {
  Send(FirebaseStringEvent::level_failed, {{"level", std::to_string(level)}});
}

void AnalyticsManager::LogEventLevelFailed(int level, int fail_count) {
  Send(FirebaseStringEvent::level_failed, {{"level", std::to_string(level)}, {"fail_count", std::to_string(fail_count)}});
}

// Any non-zero result is reported as "win", and 0 as "lose".
void AnalyticsManager::LogEventLevelEngage(int level, int result) {
  Send(FirebaseStringEvent::level_engage,
       {{"level", std::to_string(level)}, {"result", std::string(result != 0 ? "win" : "lose")}});
}

// The level goes as an integer here, unlike the decimal text used by the start, passed and failed
// events.
void AnalyticsManager::LogEventLevelEngagePassed(int engageWithLevel) {
  Send(FirebaseStringEvent::level_engage_passed, {{"EngageWithLevel", static_cast<std::int64_t>(engageWithLevel)}});
}

void AnalyticsManager::LogEventShowInterstitial(int hasAds, const std::string& placement) {
  Send(FirebaseStringEvent::show_interstitial_ads, ShowParameters(hasAds, placement));
  SendAttribution(FirebaseStringEvent::show_interstitial_ads);
}

// The short form reports has_ads as "Yes" with an empty placement.
void AnalyticsManager::LogEventShowInterstitial() { LogEventShowInterstitial(1, ""); }

void AnalyticsManager::LogEventShowReward(int hasAds, const std::string& placement) {
  Send(FirebaseStringEvent::show_rewarded_ads, ShowParameters(hasAds, placement));
  SendAttribution(FirebaseStringEvent::show_rewarded_ads);
}

void AnalyticsManager::LogEventShowReward() { LogEventShowReward(1, ""); }

void AnalyticsManager::LogEventImpdauInterPassed() { Impression(FirebaseStringEvent::impdau_inter_passed); }

void AnalyticsManager::LogEventImpdauRewardPassed() { Impression(FirebaseStringEvent::impdau_reward_passed); }

void AnalyticsManager::LogEventClickInterAds() { SendBare(FirebaseStringEvent::ad_click_interstitial); }

void AnalyticsManager::LogEventClickRewardedVideoAds() { SendBare(FirebaseStringEvent::ad_click_reward); }

void AnalyticsManager::LogEventClickBannerAds() { SendBare(FirebaseStringEvent::ad_click_banner); }

void AnalyticsManager::LogEventClickAOAAds() { SendBare(FirebaseStringEvent::ad_click_AOA); }

// The two services receive this moment under different event names, so a change to one constant
// does not affect the other.
void AnalyticsManager::LogEventInterstitialAvailable() {
  SendBare(FirebaseStringEvent::interstitial_ads_available);
  SendAttribution(AppsFlyerStringEvent::af_inters_api_called);
}

void AnalyticsManager::LogEventInterstitialFailToShow(const std::string& errormsg) {
  Send(FirebaseStringEvent::interstitial_ads_fail_show, {{"errormsg", errormsg}});
}

void AnalyticsManager::LogEventRewardVideoAvailable() {
  SendBare(FirebaseStringEvent::rewarded_ads_available);
  SendAttribution(AppsFlyerStringEvent::af_rewarded_api_called);
}

void AnalyticsManager::LogEventRewardVideoFailToShow(const std::string& errormsg) {
  Send(FirebaseStringEvent::rewarded_ads_fail_show, {{"errormsg", errormsg}});
}

// Goes to the attribution service alone; no Firebase event is sent.
void AnalyticsManager::LogEventRewardAdComplete() { SendAttribution(AppsFlyerStringEvent::af_rewarded_ad_completed); }

// Counts a day on the first call that finds a new day number. With latest_day 40 and days_played
// 3, a call on day 41 stores 4 and sends "4"; further calls on day 41 return early. The default of
// -1 lies outside 1 to 366, so the very first call is counted.
void AnalyticsManager::SetUserPropertyDayPlaying() {
  int today = DayOfYear();
  if (Prefs::GetInt("latest_day", -1) == today) return;
  int days = Prefs::GetInt("days_played", 0) + 1;
  // Both values are stored before the manager is looked up, so the day counts even when the
  // property cannot be sent.
  Prefs::SetInt("days_played", days);
  Prefs::SetInt("latest_day", today);
  if (FirebaseManager* firebase = FirebaseManager::Instance())
    firebase->SetUserProperty(FirebaseStringEvent::daysPlaying, std::to_string(days));
}

}  // namespace Korvan
