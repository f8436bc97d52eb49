/*
 * Places the local test ads on a screen and turns presses into provider calls. One set of
 * rectangles, computed from the screen size alone, serves the hit test, the lookup of where to
 * press, and the area taken from the game, so the three agree on positions. Each of those
 * functions receives a TestAdsScreen snapshot and keeps no state; only press_test_ads_control
 * reaches the provider itself.
 */
#include "platform/ads/test_ads_layout.h"

#include "platform/ads/test_ads_provider.h"

namespace triform {

namespace {

constexpr float kBannerHeightFraction = 0.1f;

bool full_screen_showing(const TestAdsScreen& screen) {
    return screen.full_screen != TestAdsScreen::FullScreen::None;
}

}  // namespace

// Rectangles are an origin and a size, with y growing upward, so a top banner starts one banner
// height below the screen's height. On a 1000 by 2000 screen the control spans x 800 to 980 and y
// 1700 to 1900, the title y 800 to 1200, and a top banner y 1800 to 2000. Control and top banner
// overlap, which is why callers must let a full-screen ad win over the banner.
TestAdsLayout test_ads_layout(glm::vec2 screen_size, AdPosition banner_position) {
    TestAdsLayout layout;
    layout.full_screen = {{0.0f, 0.0f}, screen_size};
    layout.title = {{0.0f, screen_size.y * 0.4f}, {screen_size.x, screen_size.y * 0.2f}};
    layout.control = {{screen_size.x * 0.8f, screen_size.y * 0.85f},
                      {screen_size.x * 0.18f, screen_size.y * 0.1f}};
    const float banner_height = screen_size.y * kBannerHeightFraction;
    const float banner_bottom =
        banner_position == AdPosition::Top ? screen_size.y - banner_height : 0.0f;
    layout.banner = {{0.0f, banner_bottom}, {screen_size.x, banner_height}};
    return layout;
}

// Matches exactly, case included: "Skip" gives none.
std::optional<TestAdsControl> parse_test_ads_control(std::string_view name) {
    if (name == "skip") {
        return TestAdsControl::Skip;
    }
    if (name == "close") {
        return TestAdsControl::Close;
    }
    if (name == "interstitial") {
        return TestAdsControl::Interstitial;
    }
    if (name == "banner") {
        return TestAdsControl::Banner;
    }
    return std::nullopt;
}

std::optional<TestAdsControl> test_ads_control_at(const TestAdsScreen& screen,
                                                  glm::vec2 screen_size, glm::vec2 pixel) {
    const TestAdsLayout layout = test_ads_layout(screen_size, screen.banner_position);
    switch (screen.full_screen) {
        case TestAdsScreen::FullScreen::RewardedVideo:
            if (screen.can_skip && layout.control.contains(pixel)) {
                return TestAdsControl::Skip;
            }
            return std::nullopt;  // watching: the rest of the video does nothing
        case TestAdsScreen::FullScreen::Interstitial:
            // Close lies inside the full-screen rectangle, so it has to be tested first or its
            // presses would count as clicks on the interstitial.
            if (screen.can_close && layout.control.contains(pixel)) {
                return TestAdsControl::Close;
            }
            return layout.full_screen.contains(pixel) ? std::optional(TestAdsControl::Interstitial)
                                                      : std::nullopt;
        case TestAdsScreen::FullScreen::None:
            break;
    }
    if (screen.banner_visible && layout.banner.contains(pixel)) {
        return TestAdsControl::Banner;
    }
    return std::nullopt;
}

// The reverse of test_ads_control_at: the centre of a returned rectangle hits the same control
// again, which the ads_press action relies on.
std::optional<PixelRect> test_ads_control_rect(const TestAdsScreen& screen, glm::vec2 screen_size,
                                               TestAdsControl control) {
    const TestAdsLayout layout = test_ads_layout(screen_size, screen.banner_position);
    const bool video = screen.full_screen == TestAdsScreen::FullScreen::RewardedVideo;
    const bool interstitial = screen.full_screen == TestAdsScreen::FullScreen::Interstitial;
    switch (control) {
        case TestAdsControl::Skip:
            return video && screen.can_skip ? std::optional(layout.control) : std::nullopt;
        case TestAdsControl::Close:
            return interstitial && screen.can_close ? std::optional(layout.control) : std::nullopt;
        case TestAdsControl::Interstitial:
            // Mid-screen, clear of Close.
            return interstitial ? std::optional(layout.title) : std::nullopt;
        case TestAdsControl::Banner:
            return screen.banner_visible && !full_screen_showing(screen)
                       ? std::optional(layout.banner)
                       : std::nullopt;
    }
    return std::nullopt;
}

// Wider than the pressable controls: a video claims the whole screen although only Skip responds.
std::optional<PixelRect> test_ads_touch_area(const TestAdsScreen& screen, glm::vec2 screen_size) {
    const TestAdsLayout layout = test_ads_layout(screen_size, screen.banner_position);
    if (full_screen_showing(screen)) {
        return layout.full_screen;
    }
    if (screen.banner_visible) {
        return layout.banner;
    }
    return std::nullopt;
}

// The provider checks its own state again, so a Skip or Close chosen from an older snapshot does
// nothing once that ad has ended.
void press_test_ads_control(TestAdsProvider& provider, TestAdsControl control) {
    switch (control) {
        case TestAdsControl::Skip:
            provider.press_skip();
            break;
        case TestAdsControl::Close:
            provider.press_close();
            break;
        case TestAdsControl::Interstitial:
            provider.click_interstitial();
            break;
        case TestAdsControl::Banner:
            provider.click_banner();
            break;
    }
}

}  // namespace triform
