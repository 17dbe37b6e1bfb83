#pragma once
// The picture of a simulated advert: a labelled card from the content pack ("Ads/Interstitial",
// "Ads/Rewarded", "Ads/AppOpen", "Ads/Banner"). The SDK that shows it says what its countdown
// reads and whether it may be closed yet; its buttons hand the viewer's taps back to that SDK.

#include <functional>
#include <string>

#include "platform/runtime/Component.hpp"
#include "platform/runtime/Event.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

template <typename T>
class TypeBuilder;

class AdCard : public Behaviour {
 public:
  Ref<Text> countdown;    // "Close in 3 s", "Reward in 3 s"; optional
  Ref<Button> close;      // shown once the advert may be closed; optional
  Ref<Button> click;      // the advert itself; optional

  // Set by the SDK that shows the card.
  std::function<std::string()> status;  // the countdown's text
  std::function<bool()> closable;
  std::function<void(const std::string& action)> act;  // "close" or "click"

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static void Reflect(TypeBuilder<AdCard>& t);

 private:
  EventToken closeToken_{}, clickToken_{};
};
