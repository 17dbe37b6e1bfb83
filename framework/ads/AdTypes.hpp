#pragma once
// The advert kinds' shared vocabulary: which mediation, which platform, where a banner goes,
// and the authored per-network settings.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/content/FieldCodec.hpp"

template <typename S>
class StructBuilder;

namespace Korvan::Ads {

enum class SupportedAdvertisers { None = 0, Admob = 1, AppLovin = 2, IronSource = 3 };
enum class SupportedPlatforms { Android = 0, IOS = 1, Windows = 2 };
enum class BannerPosition { TOP = 0, BOTTOM = 1 };
enum class BannerType { Banner = 0, SmartBanner = 1, Adaptive = 2 };

// One network's keys for one platform. The application key is a secret: never logged.
struct AdvertiserSettings {
  SupportedPlatforms platform = SupportedPlatforms::Android;
  std::string appId;
  std::string idBanner;
  std::string idInterstitial;
  std::string idRewarded;

  static void Reflect(StructBuilder<AdvertiserSettings>& t);
};

// The first settings entry for Android, or null.
const AdvertiserSettings* AndroidSettings(const std::vector<AdvertiserSettings>& settings);

}  // namespace Korvan::Ads

template <>
struct EnumNames<Korvan::Ads::SupportedAdvertisers> {
  using E = Korvan::Ads::SupportedAdvertisers;
  static constexpr std::pair<std::string_view, E> values[] = {
      {"None", E::None}, {"Admob", E::Admob}, {"AppLovin", E::AppLovin}, {"IronSource", E::IronSource}};
};
template <>
struct EnumNames<Korvan::Ads::SupportedPlatforms> {
  using E = Korvan::Ads::SupportedPlatforms;
  static constexpr std::pair<std::string_view, E> values[] = {
      {"Android", E::Android}, {"IOS", E::IOS}, {"Windows", E::Windows}};
};
