#pragma once
// The adverts-not-available notice: shown for a moment when no rewarded video can be played.

#include "framework/ads/AdsOverlay.hpp"
#include "platform/reactive/Observable.hpp"

template <typename T>
class TypeBuilder;

namespace Korvan {

class AdsNotAvailable : public AdsOverlay<AdsNotAvailable> {
 public:
  static constexpr const char* kDefaultTemplate = "UI/AdsNotAvailable";

  float timeDuration = 1;
  Subscription timer;

  void Show();
  void Hide();

  static void Reflect(TypeBuilder<AdsNotAvailable>& t);
};

// The cover over the game while an interstitial opens.
class LoadingAdsCanvas : public AdsOverlay<LoadingAdsCanvas> {
 public:
  static constexpr const char* kDefaultTemplate = "UI/LoadingAds";

  void ShowLoading();
  void HideLoading();
  // Whether the cover is on screen now; makes no instance.
  static bool Covers();

  static void Reflect(TypeBuilder<LoadingAdsCanvas>& t);
};

}  // namespace Korvan
