#include "platform/ads/ads_module.h"

#include <fmt/format.h>

#include <cmath>
#include <map>
#include <memory>

#include "platform/app/settings.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/overlay.h"
#include "platform/ui/ui_system.h"

namespace triform {

namespace {

// Providers made by install_ads(engine, settings), one per engine, alive for the program.
std::map<Engine*, std::unique_ptr<TestAdsProvider>>& owned_providers() {
    static std::map<Engine*, std::unique_ptr<TestAdsProvider>> providers;
    return providers;
}

constexpr Color kCurtain{0.05f, 0.05f, 0.08f, 0.92f};
constexpr Color kBannerColour{0.15f, 0.15f, 0.2f, 1.0f};
constexpr Color kLabel{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kBannerHeightFraction = 0.1f;

}  // namespace

void AdsPumpSystem::before_frame(float /*delta_seconds*/) {
    if (auto* provider = engine_.service<TestAdsProvider>()) {
        provider->pump();
    }
}

void AdsPumpSystem::after_frame(float /*delta_seconds*/) {
    auto* provider = engine_.service<TestAdsProvider>();
    if (provider == nullptr || scene_.system<UiSystem>() == nullptr) {
        return;
    }
    glm::vec2 size{1280.0f, 720.0f};
    if (auto* input = engine_.service<Input>()) {
        size = glm::vec2(input->screen_size());
    }
    draw_test_ads(scene_, provider->screen(), size);
}

void draw_test_ads(Scene& scene, const TestAdsScreen& screen, glm::vec2 screen_size) {
    if (screen.banner_visible) {
        const float height = screen_size.y * kBannerHeightFraction;
        const float bottom = screen.banner_position == AdPosition::Top ? screen_size.y - height : 0;
        const PixelRect strip{{0.0f, bottom}, {screen_size.x, height}};
        Overlay::draw_picture(scene, strip, "", kBannerColour);
        Overlay::draw_text(scene, strip, "Test banner", height * 0.4f, kLabel,
                           TextAlignment::Center);
    }
    if (screen.full_screen == TestAdsScreen::FullScreen::None) {
        return;
    }
    const PixelRect whole{{0.0f, 0.0f}, screen_size};
    Overlay::draw_picture(scene, whole, "", kCurtain);
    const bool video = screen.full_screen == TestAdsScreen::FullScreen::RewardedVideo;
    const std::string title = fmt::format("{} ({:.0f} s)", video ? "Test video" : "Test ad",
                                          std::ceil(screen.seconds_left));
    const PixelRect middle{{0.0f, screen_size.y * 0.4f}, {screen_size.x, screen_size.y * 0.2f}};
    Overlay::draw_text(scene, middle, title, screen_size.y * 0.06f, kLabel, TextAlignment::Center);
    const PixelRect button{{screen_size.x * 0.8f, screen_size.y * 0.85f},
                           {screen_size.x * 0.18f, screen_size.y * 0.1f}};
    Overlay::draw_text(scene, button, video ? "Skip" : "Close", screen_size.y * 0.05f, kLabel,
                       TextAlignment::Center);
}

void install_ads(Engine& engine, TestAdsProvider& provider) {
    const bool first = engine.service<TestAdsProvider>() == nullptr;
    engine.set_service<TestAdsProvider>(&provider);
    engine.set_service<RewardedVideoService>(&provider);
    engine.set_service<MobileAdsService>(&provider);
    if (!first) {
        return;  // the pump looks the provider up each frame
    }
    engine.add_scene_setup([&engine](Scene& scene) {
        if (scene.system<AdsPumpSystem>() == nullptr) {
            scene.add_system(std::make_unique<AdsPumpSystem>(engine, scene));
        }
    });
}

void install_ads(Engine& engine, const Settings& settings) {
    auto provider = std::make_unique<TestAdsProvider>(
        TestAdsConfig::from_settings(settings), [&engine] { return engine.time().unscaled_time; });
    install_ads(engine, *provider);
    owned_providers()[&engine] = std::move(provider);
}

}  // namespace triform
