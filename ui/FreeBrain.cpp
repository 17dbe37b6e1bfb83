/*
 * Requests a rewarded video and adds the reward from its callback, through BrainLabel::Add.
 */
#include "ui/FreeBrain.hpp"

#include "framework/ads/Advertisements.hpp"
#include "ui/BrainLabel.hpp"

void FreeBrain::Request() {
  Korvan::Ads::Advertisements::Instance()->ShowRewardedVideo([](bool) { BrainLabel::Add(kReward); },
                                                             kPlacement);
}
