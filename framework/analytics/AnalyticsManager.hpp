#pragma once
// The catalogue of the game's analytics events: each operation builds one event's name and
// parameters and hands them to Firebase through the gate of FirebaseManager and, for the advert
// funnel, to the attribution service (not gated). It also keeps the impression counters and the
// days-played count. Main thread only.

#include <string>

namespace Korvan {

class FirebaseManager;

class AnalyticsManager {
 public:
  // A level object was made and begun; `level` is the displayed level counter plus 1.
  static void LogEventLevelStart(int level);
  // A level was completed; `level` is the number its start carried. Also sets "level_reach".
  static void LogEventLevelPassed(int level);
  static void LogEventLevelPassed(int level, int time_played);
  static void LogEventLevelFailed(int level);
  static void LogEventLevelFailed(int level, int fail_count);
  static void LogEventLevelEngage(int level, int result);
  static void LogEventLevelEngagePassed(int engageWithLevel);

  // Every interstitial or rewarded request the adverts facade handed to its adapter.
  static void LogEventShowInterstitial(int hasAds, const std::string& placement);
  static void LogEventShowInterstitial();
  static void LogEventShowReward(int hasAds, const std::string& placement);
  static void LogEventShowReward();
  // An interstitial or rewarded video started showing: the stored count grows even when the
  // Firebase event is dropped.
  static void LogEventImpdauInterPassed();
  static void LogEventImpdauRewardPassed();

  static void LogEventClickInterAds();
  static void LogEventClickRewardedVideoAds();
  static void LogEventClickBannerAds();
  static void LogEventClickAOAAds();
  static void LogEventInterstitialAvailable();
  static void LogEventInterstitialFailToShow(const std::string& errormsg);
  static void LogEventRewardVideoAvailable();
  static void LogEventRewardVideoFailToShow(const std::string& errormsg);
  static void LogEventRewardAdComplete();

  // Counts today once (by its day of the year) and sets "days_playing".
  static void SetUserPropertyDayPlaying();

  // "Yes" when the device reports any network, else "No".
  static std::string HasInternet();

 private:
  // Null while the game is quitting; the event is then dropped.
  static FirebaseManager* m_FirebaseManager();
};

}  // namespace Korvan
