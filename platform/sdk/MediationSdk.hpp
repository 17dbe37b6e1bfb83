#pragma once
// Our layer for the advert mediation SDK: start with an application key and the user's consent,
// interstitials (load, ready, show, close), rewarded videos (available on their own, show,
// reward, close), the bottom or top banner, and the impression-revenue records. It simulates
// the service from the run's simulation file (fill, failures, latency, the viewer); full-screen
// adverts are shown as cards (AdvertScreen), the banner as a strip. Every call and outcome is
// appended as a JSON line to "<data-dir>/ads.jsonl":
//   {"sdk":"Mediation","call":"loadInterstitial","placement":"","outcome":"ready","time":...}
// The application key and the advertising id are never logged or recorded. Callbacks are events
// raised on the main thread, at moments of the engine's clock.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/runtime/Event.hpp"
#include "platform/runtime/Object.hpp"
#include "platform/sdk/Simulation.hpp"

class Engine;
class GameObject;

class MediationSdk {
 public:
  static constexpr const char* kRecordFile = "ads.jsonl";
  static constexpr const char* kVersion = "7.5.0-sim";

  struct Error {
    int code;
    std::string description;
  };
  struct RewardPlacement {
    std::string placementName;
    std::string rewardName;
    int rewardAmount;
  };
  struct ImpressionRecord {
    std::string auctionId, adUnit, country, placement, adNetwork;
    std::optional<double> revenue;
    std::string allData;  // the whole record as JSON text
    std::string ToString() const;
  };

  explicit MediationSdk(Engine& engine);
  static MediationSdk& Instance();

  void SetConsent(bool consent);
  void SetClientSideCallbacks(bool on) { clientSideCallbacks_ = on; }
  void ShouldTrackNetworkState(bool on) { trackNetworkState_ = on; }
  std::string PluginVersion() const { return kVersion; }
  // The device's advertising id: personal data, for the SDK's own use only.
  std::string AdvertiserId() const;
  void ValidateIntegration();
  // Raises onInitializationCompleted later; an empty key starts nothing (one error line).
  void Init(const std::string& appKey);
  bool Initialized() const { return initialized_; }

  void LoadInterstitial();
  bool IsInterstitialReady() const;
  void ShowInterstitial();
  bool IsRewardedVideoAvailable() const;
  void ShowRewardedVideo();
  void LoadBanner(bool bottom);
  void DestroyBanner();
  void OnApplicationPause(bool paused);
  // Whether a full-screen advert of this SDK is on screen now.
  bool FullScreenAdvertOnScreen() const;

  Event<> onInitializationCompleted;
  Event<const ImpressionRecord&> onImpressionDataReady;
  Event<> onBannerLoaded;
  Event<const Error&> onBannerLoadFailed;
  Event<> onBannerClicked;
  Event<> onInterstitialReady;
  Event<const Error&> onInterstitialLoadFailed;
  Event<> onInterstitialShowSucceeded;
  Event<const Error&> onInterstitialShowFailed;
  Event<> onInterstitialClicked;
  Event<> onInterstitialClosed;
  Event<> onRewardedVideoReady;
  Event<const Error&> onRewardedVideoShowFailed;
  Event<> onRewardedVideoClosed;
  Event<const RewardPlacement&> onRewardedVideoRewarded;
  Event<const RewardPlacement&> onRewardedVideoClicked;

 private:
  enum class Stock { None, Loading, Ready };
  void Record(const std::string& call, const std::string& placement, const std::string& outcome) const;
  void Later(double seconds, std::function<void()> work) const;
  void LoadRewardedVideo();
  // After the load time: ready, or done(error) for an advert that does not load.
  void Load(Stock& stock, Simulation::Fill fill, const char* call, const char* placement,
            std::function<void(const Error*)> done);
  void Impression(const std::string& adUnit, const std::string& placement);

  Engine& engine_;
  bool initialized_ = false;
  bool starting_ = false;
  std::optional<bool> consent_;
  bool clientSideCallbacks_ = false;
  bool trackNetworkState_ = false;
  Stock interstitial_ = Stock::None;
  Stock rewarded_ = Stock::None;
  Ref<GameObject> banner_;
  long bannerLoads_ = 0;  // a banner destroyed while loading stays away
  long impressions_ = 0;
};
