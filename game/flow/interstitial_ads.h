#pragma once
// Banner and interstitial advertisements, on the scene object "OrvanAd".
// Declares what the rest of the game calls; completed with the advertising work.
#include "platform/core/behaviour.h"
#include "platform/core/type_builder.h"

namespace triform {

class InterstitialAds : public Behaviour {
  public:
    static void reflect(TypeBuilder<InterstitialAds>& t);

    // Show the interstitial if loaded, else log that it is not ready.
    void ShowInter();
};

}  // namespace triform
