#pragma once
// The mobile advertising service behind the banner and the interstitials. Handles are owned
// by whoever created them; events of a handle that is gone are dropped. Every event arrives
// on the main thread between frames.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ads/ad_request.h"

namespace triform {

// Full-width adaptive is the only size the game uses.
enum class AdSize { FullWidthAdaptive };
enum class AdPosition { Top, Bottom };

struct AdEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failed_to_load;
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void()> left_application;
};

class BannerView {
  public:
    virtual ~BannerView() = default;
    virtual void set_events(AdEvents events) = 0;
    virtual void load(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
};

class InterstitialAd {
  public:
    virtual ~InterstitialAd() = default;
    virtual void set_events(AdEvents events) = 0;
    virtual void load(const AdRequest& request) = 0;
    virtual bool is_loaded() const = 0;
    virtual void show() = 0;
};

class MobileAdsService {
  public:
    virtual ~MobileAdsService() = default;

    // Whether the application pauses while a full-screen ad covers it.
    virtual void set_pause_app_while_covered(bool pause) = 0;
    virtual void initialize(std::string_view app_id) = 0;
    virtual std::unique_ptr<BannerView> create_banner(std::string_view unit_id, AdSize size,
                                                      AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> create_interstitial(std::string_view unit_id) = 0;
};

}  // namespace triform
