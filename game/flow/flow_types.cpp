#include "game/flow/flow_types.h"

#include "game/flow/game_over_manager.h"
#include "game/flow/general.h"
#include "game/flow/interstitial_ads.h"
#include "game/flow/player_death.h"
#include "game/flow/rewarded_video_ads.h"
#include "game/flow/shop.h"

namespace triform {

void register_flow_types() {
    register_type<General>("General");
    register_type<GameOverManager>("GameOverManager");
    register_type<PlayerDeath>("PlayerDeath");
    register_type<InterstitialAds>("InterstitialAds");
    register_type<RewardedVideoAds>("RewardedVideoAds");
    register_type<Shop>("Shop");
}

}  // namespace triform
