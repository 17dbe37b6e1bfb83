#pragma once
// The one place game code asks for adverts. With the start-up switch enableAds off, which is
// how this game ships for now, nothing is shown: an interstitial request is answered as closed,
// a rewarded request pays out at once and a banner request does nothing. The mediation adapter
// comes with the adverts work.
#include <functional>
#include <string>

#include "framework/ads/AdTypes.hpp"
#include "framework/app/IService.hpp"
#include "framework/app/Singleton.hpp"

template <typename T>
class TypeBuilder;

namespace Korvan::Ads {

class Advertisements : public Korvan::Singleton<Advertisements>, public IService {
 public:
  bool initialized = false;

  void Initialize() override;
  // Calls InterstitialClosed when no interstitial is going to be shown.
  void ShowInterstitial(std::function<void()> InterstitialClosed, const std::string& Placement,
                        bool autoDisableLoading);
  // True when a video is being shown; CompleteMethod(true) runs once the reward is earned.
  bool ShowRewardedVideo(std::function<void(bool)> CompleteMethod, const std::string& Placement);
  void ShowBanner(BannerPosition position, BannerType type);

  // Requests seen this run, for the developer log and the tests.
  int interstitialRequests = 0;
  int bannerRequests = 0;

  static void Reflect(TypeBuilder<Advertisements>& t);
};

}  // namespace Korvan::Ads
