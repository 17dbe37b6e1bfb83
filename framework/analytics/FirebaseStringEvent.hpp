/*
 * Keeps the analytics names as compile-time constants in two structs, one per receiving service,
 * so that senders share one spelling.
 */
#pragma once
// The event names the analytics catalogue sends to Firebase and to the attribution service.

namespace Korvan {

// The text on the right is what Firebase receives, and it need not match the constant's name:
// interstitial_ads_available is sent as "ad_inter_load". Changing a text starts a new series in
// the reports, while renaming a constant does not.
struct FirebaseStringEvent {
  static constexpr const char* level_engage = "level_engage";
  static constexpr const char* level_engage_passed = "level_engage_passed";
  static constexpr const char* impdau_inter_passed = "impdau_inter_passed";
  static constexpr const char* impdau_reward_passed = "impdau_reward_passed";
  static constexpr const char* level_start = "level_start";
  static constexpr const char* level_passed = "level_passed";
  static constexpr const char* level_failed = "level_failed";
  static constexpr const char* show_interstitial_ads = "show_interstitial_ads";
  static constexpr const char* interstitial_ads_available = "ad_inter_load";
  static constexpr const char* interstitial_ads_fail_show = "ad_inter_fail";
  static constexpr const char* ad_click_interstitial = "ad_click_interstitial";
  static constexpr const char* show_rewarded_ads = "show_rewarded_ads";
  static constexpr const char* rewarded_ads_available = "ads_reward_offer";
  static constexpr const char* rewarded_ads_fail_show = "ads_reward_fail";
  static constexpr const char* ad_click_reward = "ad_click_reward";
  static constexpr const char* ad_click_banner = "ad_click_banner";
  // Names the user property set by the days-played count, not an event.
  static constexpr const char* daysPlaying = "days_playing";
  static constexpr const char* ad_click_AOA = "ad_OnAdDidRecordImpression_aoa";
};

// Names for the advert funnel, which is sent without waiting for the Firebase gate. Both advert
// kinds have eligible, API-called and displayed stages; rewarded adverts add a completed one.
struct AppsFlyerStringEvent {
  static constexpr const char* af_inters_api_called = "af_inters_api_called";
  static constexpr const char* af_inters_ad_eligible = "af_inters_ad_eligible";
  static constexpr const char* af_inters_displayed = "af_inters_displayed";
  static constexpr const char* af_rewarded_ad_eligible = "af_rewarded_ad_eligible";
  static constexpr const char* af_rewarded_api_called = "af_rewarded_api_called";
  static constexpr const char* af_rewarded_ad_displayed = "af_rewarded_ad_displayed";
  static constexpr const char* af_rewarded_ad_completed = "af_rewarded_ad_completed";
};

}  // namespace Korvan
