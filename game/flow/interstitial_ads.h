#pragma once
// The banner at the top of the screen for the whole scene and the scene's one interstitial,
// on the scene object "OrvanAd".
#include <memory>
#include <string>

#include "platform/ads/mobile_ads_service.h"
#include "platform/core/behaviour.h"
#include "platform/core/type_builder.h"

namespace triform {

class InterstitialAds : public Behaviour {
  public:
    static void reflect(TypeBuilder<InterstitialAds>& t);

    // Handles of the ads service; discarded with the scene.
    std::unique_ptr<BannerView> bannerView;
    std::unique_ptr<InterstitialAd> interstitial;

    void on_first_frame() override;

    // Show the interstitial if loaded, else log that it is not ready.
    void ShowInterstitial();
    // Same as ShowInterstitial (the level-complete entry point).
    void ShowInter();

    // Banner events.
    void HandleAdLoaded();
    void HandleFailedToReceiveAd(std::string message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();
    // Interstitial events.
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(std::string message);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();

    // The request every load uses: test devices, keyword, audience and extras.
    static AdRequest make_request();

  private:
    void RequestBanner(MobileAdsService& ads);
    void RequestInterstitial(MobileAdsService& ads);
};

}  // namespace triform
