#pragma once
// The rewarded advert that pays Brain points, offered by the HUD and the win popup alike.

namespace FreeBrain {

constexpr int kReward = 50;
constexpr const char* kPlacement = "GetFreeBrain";

// Asks for the advert; the reward is granted once it has been watched.
void Request();

}  // namespace FreeBrain
