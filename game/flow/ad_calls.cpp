/*
 * Looks the interstitial wrapper up in the given scene on every call, so callers need no stored
 * reference to it.
 */
#include "game/flow/ad_calls.h"

#include "game/common/find_object.h"
#include "game/common/names.h"
#include "game/flow/interstitial_ads.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace triform {

void show_interstitial(const Scene& scene, std::string_view caller) {
    SceneObject* ads = FindObject::FindInScene(scene, object_names::kAds);
    // A missing object and a missing component both end as null, so one log line covers either.
    auto* interstitial = ads != nullptr ? ads->get_component<InterstitialAds>() : nullptr;
    if (interstitial == nullptr) {
        log::error("{}: no InterstitialAds on \"{}\" for the interstitial", caller,
                   object_names::kAds);
        return;
    }
    interstitial->ShowInterstitial();
}

}  // namespace triform
