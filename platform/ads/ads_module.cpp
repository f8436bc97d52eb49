/*
 * Runs the test ads provider within the engine's frame and draws its banner and full-screen ads.
 * Installing registers one provider under three service types and has a pump system added to
 * scenes. In each frame the pump passes new touches to the provider and advances it, later draws
 * its screen and shields the area it covers, and at the end lifts the fingers that tap() put down.
 */
#include "platform/ads/ads_module.h"

#include <fmt/format.h>

#include <cmath>
#include <map>
#include <memory>

#include "platform/ads/test_ads_layout.h"
#include "platform/app/settings.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/overlay.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_system.h"

namespace triform {

namespace {

// Providers made by install_ads(engine, settings), one per engine, alive for the program.
std::map<Engine*, std::unique_ptr<TestAdsProvider>>& owned_providers() {
    // Created on the first call and kept until the program exits.
    static std::map<Engine*, std::unique_ptr<TestAdsProvider>> providers;
    return providers;
}

constexpr Color kCurtain{0.05f, 0.05f, 0.08f, 0.92f};
constexpr Color kBannerColour{0.15f, 0.15f, 0.2f, 1.0f};
constexpr Color kControlColour{0.35f, 0.35f, 0.45f, 1.0f};
constexpr Color kLabel{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

void AdsPumpSystem::before_frame(float /*delta_seconds*/) {
    auto* provider = engine_.service<TestAdsProvider>();
    if (provider == nullptr) {
        return;
    }
    if (const Input* input = engine_.service<Input>()) {
        const glm::vec2 size(current_screen_size(engine_));
        for (const Touch& touch : input->claimed_touches()) {
            // Only the frame a finger lands presses, as with the game's buttons; the screen
            // asked each time, since a press may end what the next one would land on.
            if (touch.phase != TouchPhase::Began) {
                continue;
            }
            if (auto control = test_ads_control_at(provider->screen(), size, touch.position)) {
                press_test_ads_control(*provider, *control);
            }
        }
    }
    // Runs after the presses, so the provider has already received this frame's touches, and runs
    // even when there is no Input service.
    provider->pump();
}

void AdsPumpSystem::after_frame(float /*delta_seconds*/) {
    auto* provider = engine_.service<TestAdsProvider>();
    if (provider == nullptr) {
        return;
    }
    const TestAdsScreen screen = provider->screen();
    const glm::vec2 size(current_screen_size(engine_));
    // Only the drawing depends on a UiSystem; the touch shield below is set without one too.
    if (scene_.system<UiSystem>() != nullptr) {
        draw_test_ads(scene_, screen, size);
    }
    if (auto* input = engine_.service<Input>()) {
        if (const std::optional<PixelRect> area = test_ads_touch_area(screen, size)) {
            input->add_touch_shield(area->min, area->size);
        }
    }
}

void AdsPumpSystem::end_of_frame() {
    std::vector<PendingLift> due;
    // Emptying the member first means a tap queued while these fingers lift waits for the next
    // call and cannot disturb the loop.
    due.swap(pending_lifts_);
    for (const PendingLift& lift : due) {
        lift.input->finger_up(lift.finger, lift.at);
    }
}

// The finger stays down until end_of_frame. The Input is kept as a plain pointer, so it must live
// at least that long.
void AdsPumpSystem::tap(Input& input, int finger, glm::vec2 at) {
    input.finger_down(finger, at);
    pending_lifts_.push_back({&input, finger, at});
}

void draw_test_ads(Scene& scene, const TestAdsScreen& screen, glm::vec2 screen_size) {
    const TestAdsLayout layout = test_ads_layout(screen_size, screen.banner_position);
    if (screen.banner_visible) {
        const float height = layout.banner.size.y;
        Overlay::draw_picture(scene, layout.banner, "", kBannerColour);
        Overlay::draw_text(scene, layout.banner, "Test banner", height * 0.4f, kLabel,
                           TextAlignment::Center);
    }
    if (screen.full_screen == TestAdsScreen::FullScreen::None) {
        return;
    }
    Overlay::draw_picture(scene, layout.full_screen, "", kCurtain);
    const bool video = screen.full_screen == TestAdsScreen::FullScreen::RewardedVideo;
    // Rounds up, so 4.2 s left reads as 5 s and 0 appears only once the time has run out.
    const std::string title = fmt::format("{} ({:.0f} s)", video ? "Test video" : "Test ad",
                                          std::ceil(screen.seconds_left));
    Overlay::draw_text(scene, layout.title, title, screen_size.y * 0.06f, kLabel,
                       TextAlignment::Center);
    // A video goes by can_skip and other ads by can_close; until that is true no control is drawn.
    if (video ? screen.can_skip : screen.can_close) {
        Overlay::draw_picture(scene, layout.control, "", kControlColour);
        Overlay::draw_text(scene, layout.control, video ? "Skip" : "Close", screen_size.y * 0.05f,
                           kLabel, TextAlignment::Center);
    }
}

void install_ads(Engine& engine, TestAdsProvider& provider) {
    // Has to be read before the provider is registered, since afterwards the lookup would always
    // find one.
    const bool first = engine.service<TestAdsProvider>() == nullptr;
    engine.set_service<TestAdsProvider>(&provider);
    engine.set_service<RewardedVideoService>(&provider);
    engine.set_service<MobileAdsService>(&provider);
    if (!first) {
        return;  // the pump looks the provider up each frame
    }
    engine.add_scene_setup([&engine](Scene& scene) {
        // Keeps a scene that already has a pump from getting a second, which would pump the
        // provider twice a frame.
        if (scene.system<AdsPumpSystem>() == nullptr) {
            scene.add_system(std::make_unique<AdsPumpSystem>(engine, scene));
        }
    });
}

void install_ads(Engine& engine, const Settings& settings) {
    // The provider's clock is unscaled time, so an ad's countdown does not depend on the game's
    // time scale. The callback refers to the engine, which must still exist whenever the provider
    // asks the time.
    auto provider = std::make_unique<TestAdsProvider>(
        TestAdsConfig::from_settings(settings), [&engine] { return engine.time().unscaled_time; });
    install_ads(engine, *provider);
    // Stored only after the services point to the new provider: on a second install this
    // assignment destroys the engine's earlier one. Moving the pointer does not move the provider,
    // so the registered address stays valid.
    owned_providers()[&engine] = std::move(provider);
}

}  // namespace triform
