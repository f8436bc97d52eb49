// The local test-ads provider: timing in a controlled clock, queued delivery, settings.
#include "platform/ads/test_ads_provider.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/app/settings.h"
#include "platform/core/log.h"

namespace triform {
namespace {

// Each test gets a fresh provider whose time is simply now_, so nothing becomes ready or ends
// until the test assigns a later value.
class ProviderTest : public testing::Test {
  protected:
    ProviderTest() : provider_(TestAdsConfig{}, [this] { return now_; }) {}

    // Declared before provider_ so that it is already initialised when the provider is built with
    // a clock that reads it.
    double now_ = 0.0;
    TestAdsProvider provider_;
};

TEST_F(ProviderTest, VideoIsReadyAfterTheConfiguredTimeAndReportsAtTheNextPump) {
    provider_.set_ready_after(2.0);
    provider_.initialize("game", false);
    now_ = 1.9;
    EXPECT_FALSE(provider_.is_ready("rewardedVideo"));
    // The ready time is inclusive: with 2.0 configured, 1.9 is too early and exactly 2.0 is
    // enough.
    now_ = 2.0;
    ASSERT_TRUE(provider_.placement_content("rewardedVideo").showable);
    std::vector<ShowResult> results;
    provider_.show(provider_.placement_content("rewardedVideo"),
                   [&](ShowResult r) { results.push_back(r); });
    const TestAdsScreen screen = provider_.screen();
    EXPECT_EQ(screen.full_screen, TestAdsScreen::FullScreen::RewardedVideo);
    // The full default length remains because the clock has not moved since show. Started at 2.0
    // and lasting 5.0, the video ends at 7.0, hence the probes at 6.9 and 7.0 below.
    EXPECT_DOUBLE_EQ(screen.seconds_left, 5.0);
    now_ = 6.9;
    provider_.pump();
    EXPECT_TRUE(results.empty());
    now_ = 7.0;
    provider_.pump();  // the video ends here; its callback waits for the next pump
    EXPECT_EQ(provider_.screen().full_screen, TestAdsScreen::FullScreen::None);
    provider_.pump();
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
}

TEST_F(ProviderTest, NotReadyOutcomeNeverOffersAVideoOrLoadsAnAd) {
    provider_.set_outcome(TestAdsOutcome::NotReady);
    provider_.initialize("game", false);
    auto interstitial = provider_.create_interstitial("unit");
    bool loaded = false;
    interstitial->set_events({.loaded = [&] { loaded = true; }});
    interstitial->load({});
    // Far beyond the default ready time, so waiting cannot explain the missing ad. Two pumps are
    // made because an event queued by one may only be delivered by the next.
    now_ = 100.0;
    provider_.pump();
    provider_.pump();
    EXPECT_FALSE(provider_.is_ready("rewardedVideo"));
    EXPECT_FALSE(interstitial->is_loaded());
    EXPECT_FALSE(loaded);
}

TEST_F(ProviderTest, EventsOfADroppedHandleAreNotDelivered) {
    auto interstitial = provider_.create_interstitial("unit");
    int loaded = 0;
    interstitial->set_events({.loaded = [&] { ++loaded; }});
    interstitial->load({});
    now_ = 1.0;
    // The handle goes after the load was requested but before a pump could deliver it. The
    // callback must stay silent, yet the request still counts.
    interstitial.reset();
    provider_.pump();
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(provider_.interstitials_requested(), 1);
}

TEST_F(ProviderTest, HandlesOutlivingTheProviderAreHarmless) {
    std::unique_ptr<InterstitialAd> interstitial;
    {
        // Destroyed at the end of this block while its handle lives on, so load, show and
        // is_loaded below run with no provider behind them.
        TestAdsProvider short_lived(TestAdsConfig{}, [] { return 0.0; });
        interstitial = short_lived.create_interstitial("unit");
    }
    interstitial->load({});
    interstitial->show();
    EXPECT_FALSE(interstitial->is_loaded());
}

TEST(TestAdsConfigTest, ReadsSettingsAndNamesBadKeys) {
    Settings settings;
    settings.set("test_ads_ready_after", "2.5");
    settings.set("test_ads_outcome", "skipped");
    settings.set("test_ads_video_seconds", "soon");
    // Empties the record so that the single line counted below can only come from from_settings.
    log::clear_recorded();
    const TestAdsConfig config = TestAdsConfig::from_settings(settings);
    EXPECT_DOUBLE_EQ(config.ready_after, 2.5);
    EXPECT_EQ(config.outcome, TestAdsOutcome::Skipped);
    // "soon" is no number, so the field keeps its default of 5.0 and one line naming the key is
    // logged, while the valid keys are still applied.
    EXPECT_DOUBLE_EQ(config.video_seconds, 5.0);
    const auto lines = log::drain_recorded();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find("test_ads_video_seconds"), std::string::npos);

    Settings bad_outcome;
    bad_outcome.set("test_ads_outcome", "maybe");
    // An unknown word falls back to Finished. The earlier drain emptied the record, so the one
    // line counted next belongs to this call.
    EXPECT_EQ(TestAdsConfig::from_settings(bad_outcome).outcome, TestAdsOutcome::Finished);
    EXPECT_EQ(log::drain_recorded().size(), 1u);
}

}  // namespace
}  // namespace triform
