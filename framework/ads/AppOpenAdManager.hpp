#pragma once
// App-open adverts: shown when the loading screen ends and when the app comes back to the
// foreground, unless another full-screen advert or the consent dialog owns the screen
// (ResumeFromAds). The adapter loads one advert at a time through three advert units (tiers);
// a loaded advert stays valid for 4 hours. With the start-up switch enableAppOpenAd off, a show
// request is answered at once as closed.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/ads/AdTypes.hpp"
#include "framework/app/IService.hpp"
#include "framework/app/Singleton.hpp"
#include "platform/runtime/Event.hpp"
#include "platform/sdk/AppOpenSdk.hpp"

template <typename T>
class TypeBuilder;
template <typename S>
class StructBuilder;

namespace Korvan::Ads {

struct AppOpenAdvertiserSettings {
  SupportedPlatforms platform = SupportedPlatforms::Android;
  std::string appId;
  std::string ID_TIER_1;
  std::string ID_TIER_2;
  std::string ID_TIER_3;

  static void Reflect(StructBuilder<AppOpenAdvertiserSettings>& t);
};

class ICustomAppOpenAds {
 public:
  virtual ~ICustomAppOpenAds() = default;
  virtual void InitializeAds(const AppOpenAdvertiserSettings& appOpenAdvertiserSettings, bool enableTestAd) = 0;
  virtual bool IsAppOpenAdAvailable() = 0;
  virtual void LoadAppOpenAd(std::function<void()> actionLoadDone) = 0;
  // True when the advert is being shown.
  virtual bool ShowAppOpenAd(std::function<void()> AppOpenAdClosed) = 0;
  virtual std::string ToString() const = 0;
};

struct AppOpenAdvertiser {
  AppOpenAdvertiser(ICustomAppOpenAds* advertiserScript, AppOpenAdvertiserSettings settings)
      : advertiserScript(advertiserScript), appOpenAdvertiserSettings(std::move(settings)) {}
  ICustomAppOpenAds* advertiserScript;  // a component of the manager's own object
  AppOpenAdvertiserSettings appOpenAdvertiserSettings;
};

class BaseAppOpenAds : public Behaviour, public ICustomAppOpenAds {
 public:
  std::string ID_TIER_1, ID_TIER_2, ID_TIER_3, ID_TEST;
  bool isShowingAd = false;
  int tierIndex = 1;
  bool enableTestAd = false;
  bool initialized = false;  // an advert has been loaded at least once
  std::function<void()> appOpenAdClosed;
};

// The adapter for the app-open advert SDK.
class CustomAppOpenAdmob : public BaseAppOpenAds {
 public:
  static constexpr double kValidSeconds = 4 * 3600;

  std::shared_ptr<AppOpenAdvert> ad;
  double loadTime = 0;  // device seconds (UTC) of the load

  void InitializeAds(const AppOpenAdvertiserSettings& settings, bool enableTestAd) override;
  bool IsAppOpenAdAvailable() override;
  void LoadAppOpenAd(std::function<void()> actionLoadDone) override;
  bool ShowAppOpenAd(std::function<void()> AppOpenAdClosed) override;
  std::string ToString() const override;

 private:
  void InitComplete();
  std::vector<EventToken> tokens_;
};

class AppOpenAdManager : public Korvan::Singleton<AppOpenAdManager>, public IService {
 public:
  bool isTestAds = false;
  SupportedAdvertisers typeAdvertiser = SupportedAdvertisers::None;
  std::vector<AppOpenAdvertiserSettings> appOpenAdvertiserSettings;
  bool ResumeFromAds = false;
  bool initialized = false;
  std::optional<AppOpenAdvertiser> advertiser;
  ICustomAppOpenAds* selectedAdvertiser = nullptr;
  bool didShowAoALoadingTime = false;
  float lastCheck = 0;

  void Initialize() override;
  ICustomAppOpenAds* GetAppOpenAdvertiser() const;
  bool IsAppOpenAdAvailable() const;
  // Whether the adapter's advert is on screen.
  bool IsShowingAd() const;
  bool ShowAppOpenAd(std::function<void()> appOpenAdClosed);
  // During a splash scene's loading: one try at most every 0.5 s after the first 5 s, until one
  // has been shown.
  void ShowAOAIfLoadedInLoadingTime();
  // Sets ResumeFromAds while another full-screen advert or the consent dialog owns the screen.
  static void SetResumeFromAds(bool value);

  static void Reflect(TypeBuilder<AppOpenAdManager>& t);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  EventToken pauseToken_{};
};

}  // namespace Korvan::Ads
