/*
 * Passes a revive request to the ads object and records a granted skip as a flag.
 */
#include "game/flow/general_revive.h"

#include "game/common/find_object.h"
#include "game/common/names.h"
#include "game/flow/general.h"
#include "game/flow/rewarded_video_ads.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace triform {

// The ads object is looked up on each request; if its component is missing, the request is logged
// and dropped.
void GeneralRevive::show_revive_video() {
    SceneObject* ads = FindObject::FindInScene(level_.scene(), object_names::kAds);
    auto* rewarded = ads != nullptr ? ads->get_component<RewardedVideoAds>() : nullptr;
    if (rewarded == nullptr) {
        log::error("General: no RewardedVideoAds on \"{}\" for the revive video",
                   object_names::kAds);
        return;
    }
    rewarded->ShowRewardAd(true);
}

// Only marks the skip; GeneralExits::skip_if_rewarded() loads the level and clears the mark.
void GeneralRevive::reward_skip() {
    level_.a = true;
}

}  // namespace triform
