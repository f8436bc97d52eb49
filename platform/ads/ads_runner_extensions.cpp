// Runner script actions and queries for the advertising services.
//
// Actions:
//   {"do": "ads_outcome", "value": "finished" | "skipped" | "failed" | "not_ready"}
//   {"do": "ads_ready_after", "seconds": 2.5}
// Queries:
//   {"ads": true}   {"full_screen": "none" | "rewarded_video" | "interstitial",
//                    "unit": ..., "seconds_left": ..., "banner": bool,
//                    "interstitials_requested": n, "interstitials_shown": n,
//                    "videos_shown": n, "outcome": ..., "ready_after": s}
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "platform/ads/ads_module.h"
#include "platform/core/engine.h"
#include "platform/runner/sim_runner.h"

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

}  // namespace

void register_ads_runner_extensions() {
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
