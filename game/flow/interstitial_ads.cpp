#include "game/flow/interstitial_ads.h"

namespace triform {

void InterstitialAds::reflect(TypeBuilder<InterstitialAds>& t) {
    t.op("ShowInter", &InterstitialAds::ShowInter);
}

void InterstitialAds::ShowInter() {
    // Will show the interstitial if loaded, else log that it is not ready. Completed with the
    // advertising work.
}

}  // namespace triform
