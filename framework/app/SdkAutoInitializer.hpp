#pragma once
// The authored start-up switches: which outside services this app uses. Read at run time only.

#include <string>

#include "framework/app/Singleton.hpp"

template <typename T>
class TypeBuilder;

namespace Korvan {

class SdkAutoInitializer : public Singleton<SdkAutoInitializer> {
 public:
  bool enableAppOpenAd = false;
  bool enableAds = false;
  std::string policyLink;

  // The switches of the instance, false when there is none (the game is quitting).
  static bool AppOpenAdsEnabled();
  static bool AdsEnabled();

  static void Reflect(TypeBuilder<SdkAutoInitializer>& t);
};

}  // namespace Korvan
