#pragma once
// Rewarded videos that revive the player or pay coins, on the scene object "OrvanAd".
// Declares what the rest of the game calls; completed with the advertising work.
#include "platform/core/behaviour.h"
#include "platform/core/type_builder.h"

namespace triform {

class RewardedVideoAds : public Behaviour {
  public:
    static void reflect(TypeBuilder<RewardedVideoAds>& t);

    // Show a rewarded video if one is ready; `revive` picks the reward.
    void ShowRewardAd(bool revive);
};

}  // namespace triform
