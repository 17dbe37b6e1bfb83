/*
 * Gives adapters default bodies for advert callbacks: they write log lines prefixed with the game
 * object's name, and a message request raises the shared notice if one exists. No stored callback
 * runs here; that is left to the adapter.
 */
#include "framework/ads/BaseAds.hpp"

#include "framework/ads/AdsNotAvailable.hpp"
#include "platform/log/Log.hpp"
#include "platform/runtime/GameObject.hpp"

namespace Korvan::Ads {

// Zero means no capping wait, since the adapter shows once interstitialReadyTime <= Time::time().
void BaseAds::Start() { interstitialReadyTime = 0; }

void BaseAds::ShowMessage(const std::string&) {
  if (AdsNotAvailable* notice = AdsNotAvailable::Instance()) notice->Show();
}

void BaseAds::OnInterstitialAvailable() { Log::Info(gameObject().name() + "OnInterstitialAvailable()"); }

void BaseAds::OnInterstitialFailedToShow(const std::string& err) {
  Log::Info(gameObject().name() + "LogEventInterstitialFailToShow() - " + err);
}

void BaseAds::OnRewardVideoAvailable() { Log::Info(gameObject().name() + "OnRewardVideoAvailable()"); }

void BaseAds::OnRewardVideoFailedToShow(const std::string& err) {
  Log::Info(gameObject().name() + "LogEventRewardVideoFailToShow() - " + err);
}

void BaseAds::OnRewardVideoCompleted() { Log::Info(gameObject().name() + "LogEventRewardAdComplete()"); }

}  // namespace Korvan::Ads
