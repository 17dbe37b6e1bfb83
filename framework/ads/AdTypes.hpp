#pragma once
// The advert kinds' shared vocabulary.

namespace Korvan::Ads {

enum class BannerPosition { TOP = 0, BOTTOM = 1 };
enum class BannerType { Banner = 0, SmartBanner = 1, Adaptive = 2 };

}  // namespace Korvan::Ads
