#pragma once
// The remote values the framework reads (capping time, interstitial start level, rate levels),
// their keys and defaults, and the fetch that fills them. The values start from their initial
// ones at every launch (per running game) and are written and read on the main thread only.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/sdk/FirebaseRemoteConfig.hpp"

namespace Korvan {

struct Keys {
  static constexpr const char* ConfigAdCappingTime = "ad_capping_time";
  static constexpr const char* ConfigIntersStartLevel = "inters_start_level";
  static constexpr const char* ConfigPopupRateUsLevel = "popup_rate_us_level";
  static constexpr const char* ConfigAoaIdTier1And = "aoa_id_tier_1_AND";
  static constexpr const char* ConfigAoaIdTier2And = "aoa_id_tier_2_AND";
  static constexpr const char* ConfigAoaIdTier3And = "aoa_id_tier_3_AND";
  static constexpr const char* ConfigPositionShowInter = "position_show_inter";
  static constexpr const char* EventUpdateRemoteConfig = "UpdateRemoteConfigs";
};

class FirebaseRemoteConfigManager {
 public:
  // Seconds of game clock between an interstitial's close and the next one; 0 before a fetch.
  static int& interstitialCappingTime();
  static int& interstitialStartLevel();
  static std::vector<int>& levelRateGamePopUp();

  static void SetupDefaultConfigs();
  static void SetupDefaultConfigs(const std::map<std::string, std::string>* defaults);
  static Firebase::ConfigValue GetValues(const std::string& key);
  // Fetches with a cache expiry of zero; `successCallback` runs once the fetch has succeeded,
  // before the fetched values are activated and copied.
  void FetchData(std::function<void()> successCallback);
  // Copies the activated values into the statics above.
  static void SetupRemoteConfigs();

 private:
  void FetchComplete(Firebase::FetchStatus status);

  std::function<void()> mFetchSuccessCallback;
};

}  // namespace Korvan
