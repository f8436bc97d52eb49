/*
 * Connects the scene to the mobile ads service. On the first frame it initializes the service,
 * then creates a banner and an interstitial, wires their events to the handlers and starts loading
 * both. The banner is shown straight away, while the interstitial waits until ShowInterstitial()
 * is called and finds it loaded. The handlers only log, so no game state depends on an ad event.
 */
#include "game/flow/interstitial_ads.h"

#include "platform/app/settings.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace triform {

namespace {

// Events arrive between frames and may outlive this scene: they are routed through a checked
// reference, so a handler of a destroyed wrapper is skipped.
template <auto Handler>
std::function<void()> route(Ref<InterstitialAds> self) {
    // The lambda holds the checked reference by value and resolves it at each event. The handler
    // is a template argument, so it is fixed at compile time and needs no storage.
    return [self] {
        if (InterstitialAds* live = self.get()) {
            (live->*Handler)();
        }
    };
}

// The same routing for events that carry a text, here the failure messages.
template <auto Handler>
std::function<void(const std::string&)> route_message(Ref<InterstitialAds> self) {
    return [self](const std::string& message) {
        if (InterstitialAds* live = self.get()) {
            (live->*Handler)(message);
        }
    };
}

// Without a Settings service this returns an empty string, so callers don't have to check for the
// service.
std::string setting(const Engine& engine, std::string_view key) {
    const Settings* settings = engine.service<Settings>();
    return settings != nullptr ? settings->get(key) : std::string();
}

}  // namespace

void InterstitialAds::reflect(TypeBuilder<InterstitialAds>& t) {
    // Each name is a separate string, so renaming a method in C++ leaves its registered name as it
    // was. Change a string only together with whatever refers to it.
    t.op("ShowInterstitial", &InterstitialAds::ShowInterstitial)
        .op("ShowInter", &InterstitialAds::ShowInter)
        .op("HandleAdLoaded", &InterstitialAds::HandleAdLoaded)
        .op("HandleFailedToReceiveAd", &InterstitialAds::HandleFailedToReceiveAd)
        .op("HandleAdOpened", &InterstitialAds::HandleAdOpened)
        .op("HandleAdClosed", &InterstitialAds::HandleAdClosed)
        .op("HandleAdLeftApplication", &InterstitialAds::HandleAdLeftApplication)
        .op("HandleInterstitialLoaded", &InterstitialAds::HandleInterstitialLoaded)
        .op("HandleInterstitialFailedToLoad", &InterstitialAds::HandleInterstitialFailedToLoad)
        .op("HandleInterstitialOpened", &InterstitialAds::HandleInterstitialOpened)
        .op("HandleInterstitialClosed", &InterstitialAds::HandleInterstitialClosed)
        .op("HandleInterstitialLeftApplication",
            &InterstitialAds::HandleInterstitialLeftApplication);
}

void InterstitialAds::on_first_frame() {
    // A build without an ads service shows no ads; ShowInterstitial then says not ready.
    MobileAdsService* ads = engine().service<MobileAdsService>();
    // Leaves both ads uncreated, so the code below may use the service and the banner without
    // further checks.
    if (ads == nullptr) {
        return;
    }
    ads->set_pause_app_while_covered(true);
    ads->initialize(setting(engine(), "ads_app_id"));
    // RequestBanner() creates bannerView, so it has to run before the show() call below, which
    // uses the pointer unchecked.
    RequestBanner(*ads);
    RequestInterstitial(*ads);
    // Doesn't wait for the loaded event: the load has only been requested at this point.
    bannerView->show();
}

// Banner and interstitial both send this one fixed request, so a change here affects both.
AdRequest InterstitialAds::make_request() {
    return AdRequestBuilder()
        .add_test_device("SIMULATOR")
        .add_test_device("0123456789ABCDEF0123456789ABCDEF")
        .add_keyword("game")
        .set_gender(AdGender::Male)
        .set_birthday({1985, 1, 1})
        .tag_for_child_directed_treatment(false)
        .add_extra("color_bg", "9B30FF")
        .build();
}

void InterstitialAds::RequestBanner(MobileAdsService& ads) {
    bannerView = ads.create_banner(setting(engine(), "banner_unit_id"), AdSize::FullWidthAdaptive,
                                   AdPosition::Top);
    // The events get a checked reference and not the raw pointer, as they can fire after this
    // component is gone.
    const Ref<InterstitialAds> self(this);
    // Set before load(), so that an event raised by the load already finds its handler.
    bannerView->set_events({
        .loaded = route<&InterstitialAds::HandleAdLoaded>(self),
        .failed_to_load = route_message<&InterstitialAds::HandleFailedToReceiveAd>(self),
        .opened = route<&InterstitialAds::HandleAdOpened>(self),
        .closed = route<&InterstitialAds::HandleAdClosed>(self),
        .left_application = route<&InterstitialAds::HandleAdLeftApplication>(self),
    });
    bannerView->load(make_request());
}

// Once per scene start: a shown or failed interstitial is not replaced.
void InterstitialAds::RequestInterstitial(MobileAdsService& ads) {
    // Held in a member because it is shown much later than it is loaded, for example at the
    // level's end.
    interstitial = ads.create_interstitial(setting(engine(), "interstitial_unit_id"));
    const Ref<InterstitialAds> self(this);
    interstitial->set_events({
        .loaded = route<&InterstitialAds::HandleInterstitialLoaded>(self),
        .failed_to_load = route_message<&InterstitialAds::HandleInterstitialFailedToLoad>(self),
        .opened = route<&InterstitialAds::HandleInterstitialOpened>(self),
        .closed = route<&InterstitialAds::HandleInterstitialClosed>(self),
        .left_application = route<&InterstitialAds::HandleInterstitialLeftApplication>(self),
    });
    // Loading starts at scene start, which gives the ad the length of the level to arrive.
    interstitial->load(make_request());
}

void InterstitialAds::ShowInterstitial() {
    // Covers both an interstitial that was never created and one still loading or failed. The call
    // then logs and returns, so the caller carries on without an ad.
    if (interstitial != nullptr && interstitial->is_loaded()) {
        interstitial->show();
    } else {
        log::info("Interstitial is not ready yet");
    }
}

// The entry that the level's completion uses; it behaves exactly like ShowInterstitial().
void InterstitialAds::ShowInter() {
    ShowInterstitial();
}

void InterstitialAds::HandleAdLoaded() {
    log::info("HandleAdLoaded event received");
}

// A failed banner is logged and not requested again here.
void InterstitialAds::HandleFailedToReceiveAd(std::string message) {
    log::info("HandleFailedToReceiveAd event received with message: {}", message);
}

void InterstitialAds::HandleAdOpened() {
    log::info("HandleAdOpened event received");
}

void InterstitialAds::HandleAdClosed() {
    log::info("HandleAdClosed event received");
}

void InterstitialAds::HandleAdLeftApplication() {
    log::info("HandleAdLeftApplication event received");
}

// Doesn't show the ad: ShowInterstitial() asks is_loaded() itself, so no flag is kept here.
void InterstitialAds::HandleInterstitialLoaded() {
    log::info("HandleInterstitialLoaded event received");
}

void InterstitialAds::HandleInterstitialFailedToLoad(std::string message) {
    log::info("HandleInterstitialFailedToLoad event received with message: {}", message);
}

void InterstitialAds::HandleInterstitialOpened() {
    log::info("HandleInterstitialOpened event received");
}

// No new interstitial is requested on closing; the next one comes with the next scene start.
void InterstitialAds::HandleInterstitialClosed() {
    log::info("HandleInterstitialClosed event received");
}

void InterstitialAds::HandleInterstitialLeftApplication() {
    log::info("HandleInterstitialLeftApplication event received");
}

}  // namespace triform
