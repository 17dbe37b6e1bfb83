#pragma once
// The base of the mediation adapters: the pending callbacks, the banner's place, the interstitial
// retry count and capping time, and the log lines every adapter shares.

#include <functional>
#include <string>

#include "framework/ads/ICustomAds.hpp"
#include "platform/reactive/Observable.hpp"
#include "platform/runtime/Component.hpp"

namespace Korvan::Ads {

class BaseAds : public Behaviour, public ICustomAds {
 public:
  bool initialized = false;
  DisplayResultCallback DisplayResult;
  std::function<void()> OnInterstitialClosed;
  std::function<void(bool)> OnRewardVideoCompleteMethod;
  BannerPosition bannerPosition = BannerPosition::TOP;
  BannerType bannerType = BannerType::Banner;
  int currentRetryInterstitial = 0;
  bool autoDisableLoadingInter = false;
  float interstitialReadyTime = 0;  // game clock; no interstitial before it
  Subscription obInter;             // the pending delayed show
  int maxRetryCount = 10;
  bool enableConsent = false;

  // The adverts-not-available notice; the text is not displayed.
  void ShowMessage(const std::string& msg);
  void OnInterstitialAvailable();
  void OnInterstitialFailedToShow(const std::string& err);
  void OnRewardVideoAvailable();
  void OnRewardVideoFailedToShow(const std::string& err);
  void OnRewardVideoCompleted();

 protected:
  void Start() override;
};

}  // namespace Korvan::Ads
