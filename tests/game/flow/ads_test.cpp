// The advertising wrappers on "OrvanAd" against the local test provider.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/common/find_object.h"
#include "game/flow/game_over_manager.h"
#include "game/flow/interstitial_ads.h"
#include "game/flow/player_death.h"
#include "game/flow/rewarded_video_ads.h"
#include "game/flow/shop.h"
#include "platform/ads/ads_module.h"
#include "platform/core/log.h"
#include "platform/runner/sim_runner.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"
#include "support/game_fixture.h"

namespace triform {
namespace {

// Runs the rewarded video, banner and interstitial wrappers against a test provider and checks log
// lines, coins and scene state. build() creates the objects, starts the scene and empties the log;
// a test then steps past the provider's ready time, asks for an ad and steps on until its result
// arrives. The provider comes from the fixture and carries on when a test swaps the scene, so its
// request counts run across scenes. Reading the log drains it, which means that each call to
// drain_texts() returns only what was logged since the last one.
std::vector<std::string> drain_texts() {
    std::vector<std::string> texts;
    for (const log::Line& line : log::drain_recorded()) {
        texts.push_back(line.text);
    }
    return texts;
}

// Default timing for all tests: an ad is ready after 1 s and a video plays for 5 s. Hence the
// usual steps of 1.5 s before a request and 5.5 s after it.
class AdsTest : public GameFixture {
  protected:
    AdsTest() {
        settings().set("rewarded_game_id", "3456789");
        settings().set("interstitial_unit_id", "unit/inter");
        settings().set("banner_unit_id", "unit/banner");
        provider_.set_ready_after(1.0);
    }

    // Without the interstitial component no banner or interstitial lines reach the log, which a
    // test needs when it compares the complete log across the loading time.
    void build(bool with_interstitials = true) {
        SceneObject& ads = create("OrvanAd");
        rewarded_ = &ads.add_component<RewardedVideoAds>();
        if (with_interstitials) {
            interstitials_ = &ads.add_component<InterstitialAds>();
        }
        SceneObject& shop_object = create("Shop");
        shop_object.set_tag("Shop");
        shop_ = &shop_object.add_component<Shop>();
        shop_->set_enabled(false);  // only its fields matter here
        panel_ = &create("BuyPanel", &shop_object);
        shop_->BuyPanel = panel_;
        // The coins offer is up: it hid the item buttons and the robot preview.
        item_buttons_ = &create("AllButtons", &shop_object);
        item_buttons_->set_active(false);
        create("Robots", &shop_object).set_active(false);
        for (int i = 0; i < 3; ++i) {
            SceneObject& bar = create("bar", &shop_object);
            bars_.push_back(&bar.add_component<Image>());
            // Empty bars let the revive tests tell a refill (1) from no change (0).
            bars_.back()->set_fill_amount(0.0f);
            auto* death = &create("Cube", &shop_object).add_component<PlayerDeath>();
            // Disabled like the shop: the tests use these scripts for the health bar each one
            // refers to.
            death->set_enabled(false);
            death->healthbar = &bar;
            shop_->playerDeathScripts.emplace_back(death);
        }
        start();
        // Drops whatever was logged while building, so a test's first drain begins with its own
        // lines.
        log::clear_recorded();
    }

    // Members are initialised before the constructor body runs, so the constructor can already set
    // the ready time through this reference.
    TestAdsProvider& provider_ = ads();  // the game's own
    RewardedVideoAds* rewarded_ = nullptr;
    InterstitialAds* interstitials_ = nullptr;
    Shop* shop_ = nullptr;
    SceneObject* panel_ = nullptr;
    SceneObject* item_buttons_ = nullptr;
    std::vector<Image*> bars_;
};

TEST_F(AdsTest, InitialisesTheRewardedServiceOnTheFirstFrameWithTestModeOff) {
    build();
    EXPECT_FALSE(provider_.is_initialized());
    step();
    EXPECT_TRUE(provider_.is_initialized());
    EXPECT_EQ(provider_.game_id(), "3456789");
    EXPECT_FALSE(provider_.test_mode());
}

TEST_F(AdsTest, VideoBeforeReadyAfterChangesNothingAndLogsOnlyLoading) {
    store().set_int("Coins", 40);
    build(false);
    step();
    step_seconds(0.5);  // ready after 1 s of unscaled time
    // Asked about half a second too early. The 6 s that follow would be enough to finish loading
    // and play a whole video, so unchanged coins show that the request was dropped and not queued.
    rewarded_->ShowRewardAd(true);
    step_seconds(6.0);
    EXPECT_EQ(drain_texts(), std::vector<std::string>{"reward video loading"});
    // The flag takes the value of the argument even though no video was shown.
    EXPECT_TRUE(rewarded_->Revive);
    EXPECT_EQ(store().get_int("Coins"), 40);
    EXPECT_EQ(provider_.videos_shown(), 0);
}

// One outcome with the balance it leaves, starting from 50, and the complete log in order.
struct CoinsCase {
    TestAdsOutcome outcome;
    int coins_after;
    std::vector<std::string> lines;
};

class CoinsVideoTest : public AdsTest, public testing::WithParamInterface<CoinsCase> {};

TEST_P(CoinsVideoTest, PaysOnlyAFinishedVideo) {
    const CoinsCase& c = GetParam();
    store().set_int("Coins", 50);
    // Saved now so that the later has_pending() check concerns only what the video changed. For
    // the paid case it shows that the payout was saved too.
    store().save();
    build();
    provider_.set_outcome(c.outcome);
    step_seconds(1.5);
    log::clear_recorded();
    rewarded_->ShowRewardAd(false);
    step_seconds(5.5);  // the video plays 5 s
    EXPECT_EQ(drain_texts(), c.lines);
    EXPECT_EQ(store().get_int("Coins"), c.coins_after);
    EXPECT_FALSE(store().has_pending());
    // A balance other than the starting 50 means that the reward was paid. In the unpaid cases the
    // shop's own count stays 0, because nothing has copied the stored 50 into it.
    const bool paid = c.coins_after != 50;
    EXPECT_EQ(shop_->coins, paid ? c.coins_after : 0);
    EXPECT_EQ(panel_->active_self(), !paid);
    // A paid video closes the offer for good: the player can pick the next item.
    EXPECT_EQ(item_buttons_->active_self(), paid);
    EXPECT_EQ(FindObject::Find(panel_->parent(), "Robots")->active_self(), paid);
}

// A finished video adds 100 coins (50 to 150). NotReady stops after the loading line even though
// the ready time has passed, because that outcome withholds the video.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, CoinsVideoTest,
    testing::Values(CoinsCase{TestAdsOutcome::Finished,
                              150,
                              {"reward video loading", "reward video shown",
                               "The ad was successfully shown.", "reward video finished"}},
                    CoinsCase{TestAdsOutcome::Skipped,
                              50,
                              {"reward video loading", "reward video shown",
                               "The ad was skipped before reaching the end."}},
                    CoinsCase{TestAdsOutcome::Failed,
                              50,
                              {"reward video loading", "reward video shown",
                               "The ad failed to be shown."}},
                    CoinsCase{TestAdsOutcome::NotReady, 50, {"reward video loading"}}));

TEST_F(AdsTest, FailedVideoLogsAnError) {
    build();
    provider_.set_outcome(TestAdsOutcome::Failed);
    step_seconds(1.5);
    log::clear_recorded();
    rewarded_->ShowRewardAd(false);
    // One frame is enough, as a failed video is reported without playing. The error is the third
    // line, after the loading and shown lines.
    step();
    const auto lines = log::drain_recorded();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].level, log::Level::Error);
}

TEST_F(AdsTest, TheResultArrivesBetweenFramesNeverInsideShow) {
    provider_.set_outcome(TestAdsOutcome::Failed);  // reported at once, no video screen
    store().set_int("Coins", 0);
    build();
    step_seconds(1.5);
    log::clear_recorded();
    rewarded_->ShowRewardAd(false);
    // Drained before any step: the outcome is already fixed, yet its line must not be here. A
    // handler running inside ShowRewardAd would have added it.
    EXPECT_EQ(drain_texts(),
              (std::vector<std::string>{"reward video loading", "reward video shown"}));
    step();
    EXPECT_EQ(drain_texts(), std::vector<std::string>{"The ad failed to be shown."});
}

TEST_F(AdsTest, TwoFinishedCoinVideosPayExactlyTwoHundred) {
    build();
    step_seconds(1.5);
    rewarded_->ShowRewardAd(false);
    EXPECT_FALSE(provider_.is_ready(RewardedVideoAds::kPlacement));  // one at a time
    step_seconds(5.5);
    // The wait begins again after a video: 1.5 s covers the 1 s ready time. Without this step the
    // second request would meet a provider that is not ready.
    step_seconds(1.5);  // the next video is ready again after ready_after
    rewarded_->ShowRewardAd(false);
    step_seconds(5.5);
    EXPECT_EQ(store().get_int("Coins"), 200);
    EXPECT_EQ(provider_.videos_shown(), 2);
}

TEST_F(AdsTest, ReadyAfterCountsUnscaledTimeSoAFrozenGameStillGetsItsVideo) {
    build();
    // Changed before the first step, which is when the service is initialised and the wait begins.
    // The checks then fall at about 2.92 s and 3.12 s, either side of 3 s.
    provider_.set_ready_after(3.0);
    step();
    engine().set_time_scale(0.0f);  // the level-fail panel freezes the game
    step_seconds(2.9);
    EXPECT_FALSE(provider_.is_ready(RewardedVideoAds::kPlacement));
    step_seconds(0.2);
    EXPECT_TRUE(provider_.is_ready(RewardedVideoAds::kPlacement));
    // The scale is engine state, not part of the scene, so it is put back.
    engine().set_time_scale(1.0f);
}

TEST_F(AdsTest, FinishedReviveVideoFillsEveryBarAndRevives) {
    build();
    SceneObject& failure_object = scene().create_object("GameOverManager");
    SceneObject& failpanel = scene().create_object("levelfailpanel");
    auto* failure = &failure_object.add_component<GameOverManager>();
    failure->levelfailpanel = &failpanel;
    // The flag is static and could hold a value from an earlier test, so it is set here before the
    // frames that depend on it.
    GameOverManager::dead = true;
    step_seconds(1.5);
    rewarded_->ShowRewardAd(true);
    step_seconds(5.5);
    // The static reference has to name this test's manager, or the flag and panel checks below
    // would say nothing about it.
    EXPECT_EQ(GameOverManager::THIS.get(), failure);
    for (Image* bar : bars_) {
        EXPECT_FLOAT_EQ(bar->fill_amount(), 1.0f);
    }
    EXPECT_FALSE(GameOverManager::dead);
    EXPECT_FALSE(failpanel.active_self());
}

TEST_F(AdsTest, SkippedReviveVideoLeavesThePlayerDeadAndThePanelUp) {
    build();
    SceneObject& failure_object = scene().create_object("GameOverManager");
    SceneObject& failpanel = scene().create_object("levelfailpanel");
    failure_object.add_component<GameOverManager>().levelfailpanel = &failpanel;
    GameOverManager::dead = true;
    step_seconds(1.5);
    rewarded_->ShowRewardAd(true);
    // One second into the five, so the video is still running when it is skipped. The next 6 s
    // outlast what remained of it, so a reward paid late would show up too.
    step_seconds(1.0);
    provider_.press_skip();
    step_seconds(6.0);
    for (Image* bar : bars_) {
        EXPECT_FLOAT_EQ(bar->fill_amount(), 0.0f);
    }
    EXPECT_TRUE(GameOverManager::dead);
    EXPECT_TRUE(failpanel.active_self());
}

TEST_F(AdsTest, BannerAndInterstitialEventsLogTheirLines) {
    build();
    step();
    EXPECT_EQ(provider_.interstitials_requested(), 1);
    EXPECT_TRUE(provider_.pause_app_while_covered());
    ASSERT_TRUE(provider_.last_request().has_value());
    const AdRequest& request = *provider_.last_request();
    EXPECT_EQ(request.test_devices,
              (std::vector<std::string>{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}));
    EXPECT_EQ(request.keywords, std::vector<std::string>{"game"});
    EXPECT_EQ(request.gender, AdGender::Male);
    EXPECT_EQ(request.birthday, (CalendarDate{1985, 1, 1}));
    EXPECT_FALSE(request.tag_for_child_directed_treatment);
    EXPECT_EQ(request.extras.at("color_bg"), "9B30FF");

    // Only one frame has passed, short of the 1 s loading time, so the refusal is logged first and
    // the two loaded lines follow during the step.
    interstitials_->ShowInter();
    step_seconds(1.5);
    EXPECT_EQ(drain_texts(), (std::vector<std::string>{"Interstitial is not ready yet",
                                                       "HandleAdLoaded event received",
                                                       "HandleInterstitialLoaded event received"}));
    EXPECT_TRUE(provider_.screen().banner_visible);
    EXPECT_EQ(provider_.screen().banner_position, AdPosition::Top);

    // The lines of a click, an opening or a close are drained together further down, so a step
    // follows each one to let its events arrive in order.
    provider_.click_banner();
    step();
    interstitials_->ShowInterstitial();
    // The full-screen state has changed by the time the call returns, with no step in between.
    EXPECT_EQ(provider_.screen().full_screen, TestAdsScreen::FullScreen::Interstitial);
    step();
    provider_.click_interstitial();
    step();
    provider_.press_close();
    step();
    EXPECT_EQ(drain_texts(),
              (std::vector<std::string>{
                  "HandleAdOpened event received", "HandleAdLeftApplication event received",
                  "HandleAdClosed event received", "HandleInterstitialOpened event received",
                  "HandleInterstitialLeftApplication event received",
                  "HandleInterstitialClosed event received"}));

    // Dying after completing asks again: the scene's one interstitial is spent.
    interstitials_->ShowInter();
    step_seconds(5.0);
    EXPECT_EQ(drain_texts(), std::vector<std::string>{"Interstitial is not ready yet"});
    // The refused call led neither to a new request nor to a second showing, even after 5 s.
    EXPECT_EQ(provider_.interstitials_requested(), 1);
    EXPECT_EQ(provider_.interstitials_shown(), 1);
}

TEST_F(AdsTest, FailedLoadsLogTheServiceMessageAndAreNotRetried) {
    // Set before build() because the ads are requested on the first frame, and the outcome has to
    // be in place by then.
    provider_.set_outcome(TestAdsOutcome::Failed);
    build();
    step_seconds(1.5);
    EXPECT_EQ(drain_texts(),
              (std::vector<std::string>{
                  "HandleFailedToReceiveAd event received with message: No fill from the test "
                  "ads provider",
                  "HandleInterstitialFailedToLoad event received with message: No fill from the "
                  "test ads provider"}));
    // Ten times the loading wait, so a retry would have raised the request count above 1.
    step_seconds(10.0);
    EXPECT_EQ(provider_.interstitials_requested(), 1);
}

TEST_F(AdsTest, EachSceneLoadRequestsExactlyOneInterstitial) {
    build();
    step_seconds(2.0);
    // The counter doubles as the expected total: the scene from build() made request 1, so the two
    // scenes adopted here bring it to 2 and 3.
    for (int load = 2; load <= 3; ++load) {
        auto next = engine().make_scene("again");
        next->create_object("OrvanAd").add_component<InterstitialAds>();
        engine().adopt_scene(std::move(next));
        step_seconds(2.0);
        EXPECT_EQ(provider_.interstitials_requested(), load);
    }
    // Removes the loading lines of the three scenes, leaving the log to the click alone. A banner
    // still listening from an old scene would then show as repeated lines.
    log::clear_recorded();
    provider_.click_banner();  // the old scenes' banners are gone: only the live one answers
    step();
    EXPECT_EQ(drain_texts(), (std::vector<std::string>{"HandleAdOpened event received",
                                                       "HandleAdLeftApplication event received",
                                                       "HandleAdClosed event received"}));
}

TEST_F(AdsTest, AVideoEndingAfterItsSceneIsGonePaysNothing) {
    build();
    step_seconds(1.5);
    rewarded_->ShowRewardAd(false);
    // The scene is replaced while the video is still running, and the 6 s stepped below carry the
    // provider past its end. The new scene holds no wrapper to take the result.
    engine().adopt_scene(engine().make_scene("next"));
    log::clear_recorded();
    step_seconds(6.0);
    EXPECT_EQ(store().get_int("Coins"), 0);
    EXPECT_TRUE(drain_texts().empty());
}

TEST_F(AdsTest, TheProviderDrawsWhatItShowsOverTheInterface) {
    build();
    step_seconds(1.5);
    // Counts the overlay's draw commands at the moment of each call, so the two results can be
    // compared before and after the interstitial opens.
    const auto drawn = [&] { return scene().system<UiSystem>()->overlay().commands().size(); };
    const std::size_t with_banner = drawn();
    EXPECT_GT(with_banner, 0u);
    interstitials_->ShowInterstitial();
    step();
    EXPECT_GT(drawn(), with_banner);
    // The interstitial counts down from 3 s and one frame has passed, leaving about 2.983 s.
    EXPECT_NEAR(provider_.screen().seconds_left, 3.0 - 1.0 / 60, 1e-3);
}

TEST_F(AdsTest, RunnerScriptsTheOutcomeAndReadsTheScreen) {
    build();
    // Runs a script on this test's engine, parses each output line as a JSON document of its own,
    // appends it to lines and returns the runner's exit code.
    const auto run = [&](const char* script, std::vector<nlohmann::json>& lines) {
        std::ostringstream out;
        SimRunner runner(engine(), input(), store(), out);
        const int code = runner.run(nlohmann::json::parse(script));
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) {
            lines.push_back(nlohmann::json::parse(line));
        }
        return code;
    };
    std::vector<nlohmann::json> lines;
    // The script replaces the default wait of 1 s with 2 s. Its queries at 1.0 s and 2.5 s fall
    // either side of that, so the banner is absent from the first answer and present in the
    // second.
    ASSERT_EQ(run(R"({"dt": 0.02, "until": 3.0, "actions": [
        {"at": 0, "do": "ads_outcome", "value": "skipped"},
        {"at": 0, "do": "ads_ready_after", "seconds": 2},
        {"at": 1.0, "do": "query", "get": [{"ads": true}]},
        {"at": 2.5, "do": "query", "get": [{"ads": true}]}]})",
                  lines),
              0);
    ASSERT_EQ(lines.size(), 2u);
    const nlohmann::json early = lines[0]["results"][0]["value"];
    const nlohmann::json late = lines[1]["results"][0]["value"];
    EXPECT_EQ(early["outcome"], "skipped");
    EXPECT_EQ(early["ready_after"], 2.0);
    EXPECT_EQ(early["banner"], false);
    EXPECT_EQ(late["banner"], true);
    EXPECT_EQ(late["interstitials_requested"], 1);
    EXPECT_EQ(late["full_screen"], "none");

    std::vector<nlohmann::json> ignored;
    // An outcome word the runner does not know makes the run end with code 2 instead of 0.
    EXPECT_EQ(run(R"({"dt": 0.02, "until": 0.1, "actions": [
        {"at": 0, "do": "ads_outcome", "value": "sometimes"}]})",
                  ignored),
              2);
    // A negative wait is refused with the same code.
    EXPECT_EQ(run(R"({"dt": 0.02, "until": 0.1, "actions": [
        {"at": 0, "do": "ads_ready_after", "seconds": -1}]})",
                  ignored),
              2);
}

}  // namespace
}  // namespace triform
