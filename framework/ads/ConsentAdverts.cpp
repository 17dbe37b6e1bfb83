// The consent dialog's part in the adverts: while it is up, coming back to the app shows no
// app-open advert, and its answer lets the mediation go on with its start.

#include "framework/ads/Advertisements.hpp"
#include "framework/ads/AppOpenAdManager.hpp"
#include "framework/app/ConsentDialog.hpp"

namespace Korvan::Ads {

namespace {

[[maybe_unused]] const bool installed = [] {
  ConsentDialog::AdvertHooks& hooks = ConsentDialog::Adverts();
  hooks.shownOrHidden = [](bool shown) { AppOpenAdManager::SetResumeFromAds(shown); };
  hooks.answered = [] {
    if (Advertisements* ads = Advertisements::Instance()) ads->ContinueConsentFlow();
  };
  return true;
}();

}  // namespace

}  // namespace Korvan::Ads
