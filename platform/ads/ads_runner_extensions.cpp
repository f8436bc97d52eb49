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

#include <nlohmann/json.hpp>

#include "platform/ads/ads_module.h"
#include "platform/ads/test_ads_layout.h"
#include "platform/core/engine.h"
#include "platform/runner/sim_runner.h"
#include "platform/ui/ui_layout.h"

namespace triform {

namespace {

using json = nlohmann::json;

TestAdsProvider* provider_of(SimRunner& runner, std::string_view what, std::string& error) {
    auto* provider = runner.engine().service<TestAdsProvider>();
    if (provider == nullptr) {
        error = fmt::format("{}: no test ads provider installed", what);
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

bool ads_press(SimRunner& runner, const json& action, std::string& error) {
    TestAdsProvider* provider = provider_of(runner, "ads_press", error);
    if (provider == nullptr) {
        return false;
    }
    const auto name = action.find("control");
    const auto control = name != action.end() && name->is_string()
                             ? parse_test_ads_control(name->get<std::string>())
                             : std::nullopt;
    if (!control) {
        error =
            "ads_press: \"control\" must be \"skip\", \"close\", \"interstitial\" or "
            "\"banner\"";
        return false;
    }
    const TestAdsScreen screen = provider->screen();
    const glm::vec2 size(current_screen_size(runner.engine()));
    const auto rect = test_ads_control_rect(screen, size, *control);
    if (!rect) {
        const bool covered = *control == TestAdsControl::Banner && screen.banner_visible;
        error = covered ? fmt::format("ads_press: the banner is covered by the {}",
                                      full_screen_name(screen.full_screen))
                        : fmt::format(
                              "ads_press: \"{}\" is not showing (full screen: {}, "
                              "banner: {})",
                              name->get<std::string>(), full_screen_name(screen.full_screen),
                              screen.banner_visible ? "shown" : "hidden");
        return false;
    }
    Scene* scene = runner.engine().scene();
    auto* pump = scene != nullptr ? scene->system<AdsPumpSystem>() : nullptr;
    if (pump == nullptr) {
        error = "ads_press: the running scene has no AdsPumpSystem (install_ads was not called)";
        return false;
    }
    pump->tap(runner.input(), kAdsTapFinger, rect->center());
    return true;
}

}  // namespace

void register_ads_runner_extensions() {
    SimRunner::register_action("ads_press", ads_press);
    SimRunner::register_action(
        "ads_outcome", [](SimRunner& runner, const json& action, std::string& error) {
            TestAdsProvider* provider = provider_of(runner, "ads_outcome", error);
            if (provider == nullptr) {
                return false;
            }
            const auto value = action.find("value");
            const auto outcome = value != action.end() && value->is_string()
                                     ? parse_test_ads_outcome(value->get<std::string>())
                                     : std::nullopt;
            if (!outcome) {
                error =
                    "ads_outcome: \"value\" must be \"finished\", \"skipped\", \"failed\" or "
                    "\"not_ready\"";
                return false;
            }
            provider->set_outcome(*outcome);
            return true;
        });
    SimRunner::register_action(
        "ads_ready_after", [](SimRunner& runner, const json& action, std::string& error) {
            TestAdsProvider* provider = provider_of(runner, "ads_ready_after", error);
            if (provider == nullptr) {
                return false;
            }
            const auto seconds = action.find("seconds");
            if (seconds == action.end() || !seconds->is_number() || seconds->get<double>() < 0) {
                error = "ads_ready_after: \"seconds\" must be a number >= 0";
                return false;
            }
            provider->set_ready_after(seconds->get<double>());
            return true;
        });
    SimRunner::register_query(
        "ads", [](SimRunner& runner, const json&, json& value, std::string& error) {
            TestAdsProvider* provider = provider_of(runner, "ads", error);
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
