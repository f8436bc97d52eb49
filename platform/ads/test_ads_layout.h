#pragma once
// Where the local test ads sit on a screen of a given size, shared by drawing and by the
// touch hit test, so a player presses exactly what is drawn. The full-screen ad covers
// everything (the banner too); its control (Skip for a rewarded video, Close for an
// interstitial) sits at the top right. The banner is a strip across the top or bottom.
#include <glm/vec2.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ads/mobile_ads_service.h"
#include "platform/ui/pixel_rect.h"

namespace triform {

struct TestAdsScreen;
class TestAdsProvider;

struct TestAdsLayout {
    PixelRect full_screen;  // the whole screen
    PixelRect title;        // the countdown, mid-screen
    PixelRect control;      // Skip or Close
    PixelRect banner;       // the strip at the banner's position
};

TestAdsLayout test_ads_layout(glm::vec2 screen_size, AdPosition banner_position);

// What a player can press on the test ads. Interstitial is the interstitial away from Close.
enum class TestAdsControl { Skip, Close, Interstitial, Banner };

std::optional<TestAdsControl> parse_test_ads_control(std::string_view name);  // "skip", ...

// The control a press at `pixel` lands on, or none (off the ads, or on a video away from Skip).
std::optional<TestAdsControl> test_ads_control_at(const TestAdsScreen& screen,
                                                  glm::vec2 screen_size, glm::vec2 pixel);
// Where to press `control`, or none when it is not showing or a full-screen ad covers it.
std::optional<PixelRect> test_ads_control_rect(const TestAdsScreen& screen, glm::vec2 screen_size,
                                               TestAdsControl control);
// The area the ads take every press from: the whole screen under a full-screen ad, else the
// visible banner strip, else none.
std::optional<PixelRect> test_ads_touch_area(const TestAdsScreen& screen, glm::vec2 screen_size);

// What pressing `control` does to the provider (its callbacks still wait for the next pump).
void press_test_ads_control(TestAdsProvider& provider, TestAdsControl control);

}  // namespace triform
