#include "game/flow/rewarded_video_ads.h"

namespace triform {

void RewardedVideoAds::reflect(TypeBuilder<RewardedVideoAds>& t) {
    t.op("ShowRewardAd", &RewardedVideoAds::ShowRewardAd);
}

void RewardedVideoAds::ShowRewardAd([[maybe_unused]] bool revive) {
    // Will show a rewarded video if one is ready; `revive` picks the reward. Completed with the
    // advertising work.
}

}  // namespace triform
