#pragma once
// The adverts facade's adapter for the mediation SDK: starts it with the application key once
// consent is known, keeps an interstitial loaded (bounded retry), shows interstitials behind a
// 0.5 s delay and the capping time, turns the reward into the completion callback, keeps a
// bottom banner, stops the game clock while a full-screen advert is up, and sends the revenue
// event for each impression.
//
// A close callback that never arrives must not leave the game at time scale 0: once no advert is
// on screen any more, after closeCallbackTimeout seconds of real time (or at once when the app
// regains its focus) the time scale is restored, the pending interstitial completion runs once,
// and one warning says so.

#include <string>

#include "framework/ads/BaseAds.hpp"
#include "platform/routine/Routine.hpp"
#include "platform/runtime/Event.hpp"
#include "platform/sdk/MediationSdk.hpp"

template <typename T>
class TypeBuilder;

namespace Korvan::Ads {

class CustomIronSource : public BaseAds {
 public:
  static constexpr float reloadTime = 2.0f;

  bool enableDebugger = false;
  std::string appKey;  // a secret: never logged
  std::string ID_TEST_APP;  // the network's test application key, a setting; never logged
  bool isInitedInterstitial = false;
  bool isInitedRewardVideo = false;
  float closeCallbackTimeout = 10;  // seconds of real time

  void InitializeAds(const std::vector<AdvertiserSettings>& settings, bool isTestAd, bool enableDebugger,
                     bool enableConsent) override;
  void ContinueConsentFlow() override;
  bool IsRewardVideoAvailable() override;
  bool ShowRewardVideo(std::function<void(bool)> CompleteMethod, const std::string& Placement) override;
  bool IsInterstitialAvailable() override;
  bool ShowInterstitial(std::function<void()> InterstitialClosed, const std::string& Placement,
                        bool autoDisableLoading) override;
  bool IsBannerAvailable() override { return true; }
  void ShowBanner(BannerPosition position, BannerType bannerType, DisplayResultCallback DisplayResult) override;
  void HideBanner() override;
  std::string ToString() const override;

  void LoadInterstitial();
  void LoadBanner(BannerPosition position, BannerType bannerType);

  static void Reflect(TypeBuilder<CustomIronSource>& t);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  enum class FullScreen { None, Interstitial, Rewarded };

  Routine WaitingConsent(bool acceptConsent);
  void SdkInitializationCompletedEvent();
  void InitInterstitial();
  void InitRewardVideo();
  void InterstitialAdClosedEvent();
  void InterstitialAdShowFailedEvent(const MediationSdk::Error& error);
  void InterstitialAdLoadFailedEvent(const MediationSdk::Error& error);
  void RetryInterstitial();
  Routine AfterInterstitialClosed();
  void RewardedVideoAdRewardedEvent(const MediationSdk::RewardPlacement& placement);
  Routine CompleteReward(bool value);
  void RewardedVideoAdClosedEvent();
  void RewardedVideoAdShowFailedEvent(const MediationSdk::Error& error);
  void ImpressionDataReadyEvent(const MediationSdk::ImpressionRecord& record);
  void BannerAdLoadFailedEvent(const MediationSdk::Error& error);
  void BannerShown();
  void OnFocusChanged(bool focused);
  void AwaitClose(FullScreen kind);
  void RecoverFromLostClose(const std::string& why);

  // Subscribes a handler (a member or a callable taking the adapter first) that does nothing once
  // this adapter is gone.
  template <typename... A, typename F>
  void Listen(Event<A...>& event, F handler);

  std::vector<std::function<void()>> unsubscribe_;
  EventToken focusToken_{}, pauseToken_{};
  bool initSubscribed_ = false;
  bool rewardGranted_ = true;  // for the video now on screen
  FullScreen awaitingClose_ = FullScreen::None;
  double offScreenSeconds_ = 0;
};

}  // namespace Korvan::Ads
