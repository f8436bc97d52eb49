// Runner script actions and queries for the advertising services.
//
// Actions:
//   {"do": "ads_outcome", "value": "finished" | "skipped" | "failed" | "not_ready"}
//   {"do": "ads_ready_after", "seconds": 2.5}
//   {"do": "ads_press", "control": "skip" | "close" | "interstitial" | "banner"}
//       a player's tap at the centre of the control as drawn now (Skip on a rewarded video,
//       Close on an interstitial, the interstitial away from Close, the banner strip): the
//       finger goes down through Input, so the touch hit test decides, and lifts after the
//       frame. Fails when that control is not on the screen (no such ad, or a full-screen ad
//       covers the banner).
// Queries:
//   {"ads": true}   {"full_screen": "none" | "rewarded_video" | "interstitial",
//                    "unit": ..., "seconds_left": ..., "banner": bool,
//                    "interstitials_requested": n, "interstitials_shown": n,
//                    "videos_shown": n, "outcome": ..., "ready_after": s}
#include <fmt/format.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/ads/ads_module.h"
#include "platform/ads/test_ads_layout.h"
#include "platform/core/engine.h"
#include "platform/runner/runner_args.h"
#include "platform/runner/runner_table.h"
#include "platform/runner/sim_runner.h"
#include "platform/ui/ui_layout.h"

namespace triform {

namespace {

using json = nlohmann::json;

TestAdsProvider* provider_of(RunnerArgs& a, std::string_view what) {
    auto* provider = a.engine().service<TestAdsProvider>();
    if (provider == nullptr) {
        a.fail(fmt::format("{}: no test ads provider installed", what));
    }
    return provider;
}

constexpr int kAdsTapFinger = 8;  // clear of the mouse's fingers and the UI runner's taps

const char* full_screen_name(TestAdsScreen::FullScreen kind) {
    switch (kind) {
        case TestAdsScreen::FullScreen::RewardedVideo:
            return "rewarded_video";
        case TestAdsScreen::FullScreen::Interstitial:
            return "interstitial";
        case TestAdsScreen::FullScreen::None:
            break;
    }
    return "none";
}

bool ads_press(RunnerArgs& a) {
    const json& action = a.request();
    TestAdsProvider* provider = provider_of(a, "ads_press");
    if (provider == nullptr) {
        return false;
    }
    const auto name = action.find("control");
    const auto control = name != action.end() && name->is_string()
                             ? parse_test_ads_control(name->get<std::string>())
                             : std::nullopt;
    if (!control) {
        return a.fail(
            "ads_press: \"control\" must be \"skip\", \"close\", \"interstitial\" or "
            "\"banner\"");
    }
    const TestAdsScreen screen = provider->screen();
    const glm::vec2 size(current_screen_size(a.engine()));
    const auto rect = test_ads_control_rect(screen, size, *control);
    if (!rect) {
        const bool covered = *control == TestAdsControl::Banner && screen.banner_visible;
        return a.fail(covered ? fmt::format("ads_press: the banner is covered by the {}",
                                            full_screen_name(screen.full_screen))
                              : fmt::format("ads_press: \"{}\" is not showing (full screen: {}, "
                                            "banner: {})",
                                            name->get<std::string>(),
                                            full_screen_name(screen.full_screen),
                                            screen.banner_visible ? "shown" : "hidden"));
    }
    Scene* scene = a.engine().scene();
    auto* pump = scene != nullptr ? scene->system<AdsPumpSystem>() : nullptr;
    if (pump == nullptr) {
        return a.fail(
            "ads_press: the running scene has no AdsPumpSystem (install_ads was not called)");
    }
    pump->tap(a.input(), kAdsTapFinger, rect->center());
    return true;
}

}  // namespace

void add_ads_commands(RunnerTable& table) {
    table.add_action("ads_press", ads_press);
    table.add_action("ads_outcome", [](RunnerArgs& a) {
        const json& action = a.request();
        TestAdsProvider* provider = provider_of(a, "ads_outcome");
        if (provider == nullptr) {
            return false;
        }
        const auto value = action.find("value");
        const auto outcome = value != action.end() && value->is_string()
                                 ? parse_test_ads_outcome(value->get<std::string>())
                                 : std::nullopt;
        if (!outcome) {
            return a.fail(
                "ads_outcome: \"value\" must be \"finished\", \"skipped\", \"failed\" or "
                "\"not_ready\"");
        }
        provider->set_outcome(*outcome);
        return true;
    });
    table.add_action("ads_ready_after", [](RunnerArgs& a) {
        const json& action = a.request();
        TestAdsProvider* provider = provider_of(a, "ads_ready_after");
        if (provider == nullptr) {
            return false;
        }
        const auto seconds = action.find("seconds");
        if (seconds == action.end() || !seconds->is_number() ||
            !std::isfinite(seconds->get<double>()) || seconds->get<double>() < 0 ||
            seconds->get<double>() > RunnerLimits::kMaxSeconds) {
            return a.fail(
                fmt::format("ads_ready_after: \"seconds\" must be a number from 0 to {:g}",
                            RunnerLimits::kMaxSeconds));
        }
        provider->set_ready_after(seconds->get<double>());
        return true;
    });
    table.add_query("ads", [](RunnerArgs& a, json& value) {
        TestAdsProvider* provider = provider_of(a, "ads");
        if (provider == nullptr) {
            return false;
        }
        const TestAdsScreen screen = provider->screen();
        value = json{
            {"full_screen", full_screen_name(screen.full_screen)},
            {"unit", screen.unit},
            {"seconds_left", screen.seconds_left},
            {"banner", screen.banner_visible},
            {"interstitials_requested", provider->interstitials_requested()},
            {"interstitials_shown", provider->interstitials_shown()},
            {"videos_shown", provider->videos_shown()},
            {"outcome", std::string(test_ads_outcome_name(provider->config().outcome))},
            {"ready_after", provider->config().ready_after},
        };
        return true;
    });
}

}  // namespace triform
