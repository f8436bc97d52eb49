#pragma once
// The menu's and the intro's way to the interstitial wrapper on "OrvanAd".
#include <string_view>

namespace triform {

class Scene;

// Asks the InterstitialAds on "OrvanAd" (active or not) to show an interstitial. Whether one
// was ready is the wrapper's business; a scene without the wrapper is logged for `caller`.
void show_interstitial(const Scene& scene, std::string_view caller);

}  // namespace triform
