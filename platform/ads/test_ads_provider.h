#pragma once
// A local stand-in for both advertising services: no network, scripted outcomes. A rewarded
// video or interstitial becomes available `ready_after` seconds (unscaled time) after the
// service starts or the request is made; what a shown video reports is the scripted outcome.
// Callbacks are queued and delivered by pump(), which the engine calls between frames
// (AdsPumpSystem), so nothing the game passes in ever runs inside show() or load().
//
// Settings (content/settings.json): test_ads_ready_after (seconds, default 1),
// test_ads_outcome ("finished" | "skipped" | "failed" | "not_ready", default "finished"),
// test_ads_video_seconds (length of a rewarded video, default 5),
// test_ads_interstitial_seconds (how long an interstitial covers the screen, default 3).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/mobile_ads_service.h"
#include "platform/ads/rewarded_video_service.h"

namespace triform {

class Settings;

// Finished/Skipped/Failed: what a shown rewarded video reports (a failed outcome also makes
// banners and interstitials fail to load). NotReady: nothing ever becomes available.
enum class TestAdsOutcome { Finished, Skipped, Failed, NotReady };

std::optional<TestAdsOutcome> parse_test_ads_outcome(std::string_view text);
std::string_view test_ads_outcome_name(TestAdsOutcome outcome);

struct TestAdsConfig {
    double ready_after = 1.0;
    TestAdsOutcome outcome = TestAdsOutcome::Finished;
    double video_seconds = 5.0;
    double interstitial_seconds = 3.0;

    // Reads the test_ads_* keys; a bad value logs an error naming the key and keeps the default.
    static TestAdsConfig from_settings(const Settings& settings);
};

// What a front end shows: a full-screen ad (with its countdown) and the banner strip.
struct TestAdsScreen {
    enum class FullScreen { None, RewardedVideo, Interstitial };
    FullScreen full_screen = FullScreen::None;
    std::string unit;           // placement or ad unit identifier of the full-screen ad
    double seconds_left = 0.0;  // until the full-screen ad ends by itself
    bool can_skip = false;      // a rewarded video offers Skip until it ends
    bool can_close = false;     // an interstitial offers Close
    bool banner_visible = false;
    std::string banner_unit;
    AdPosition banner_position = AdPosition::Top;
    bool app_paused = false;  // a full-screen interstitial covers the app and pausing is on
};

class TestAdsProvider : public RewardedVideoService, public MobileAdsService {
  public:
    using Clock = std::function<double()>;  // unscaled seconds

    TestAdsProvider(TestAdsConfig config, Clock clock);
    ~TestAdsProvider() override;

    // Scripting.
    void set_outcome(TestAdsOutcome outcome) { config_.outcome = outcome; }
    void set_ready_after(double seconds);
    const TestAdsConfig& config() const { return config_; }

    // Delivers what is due: loads that completed, ads that ended, queued callbacks.
    void pump();

    // Front-end buttons.
    void press_skip();          // ends a rewarded video early as skipped
    void press_close();         // closes an interstitial
    void click_banner();        // the player taps the banner: opened, left the app, closed
    void click_interstitial();  // the player taps the interstitial: left the app

    TestAdsScreen screen() const;
    int interstitials_requested() const { return interstitials_requested_; }
    int interstitials_shown() const { return interstitials_shown_; }
    int videos_shown() const { return videos_shown_; }
    bool pause_app_while_covered() const { return pause_while_covered_; }
    const std::string& app_id() const { return app_id_; }
    const std::string& game_id() const { return game_id_; }
    bool test_mode() const { return test_mode_; }
    const std::optional<AdRequest>& last_request() const { return last_request_; }

    // RewardedVideoService
    void initialize(std::string_view game_id, bool test_mode) override;
    bool is_initialized() const override { return rewarded_started_at_.has_value(); }
    bool is_ready(std::string_view placement) const override;
    PlacementContent placement_content(std::string_view placement) const override;
    void show(const PlacementContent& content, ShowCompleted on_completed) override;

    // MobileAdsService
    void set_pause_app_while_covered(bool pause) override { pause_while_covered_ = pause; }
    void initialize(std::string_view app_id) override { app_id_ = std::string(app_id); }
    std::unique_ptr<BannerView> create_banner(std::string_view unit_id, AdSize size,
                                              AdPosition position) override;
    std::unique_ptr<InterstitialAd> create_interstitial(std::string_view unit_id) override;

    // Shared by the handles (public for them; not for the game).
    struct HandleState;
    void request_load(const std::shared_ptr<HandleState>& handle, const AdRequest& request);
    void show_banner(const std::shared_ptr<HandleState>& handle, bool visible);
    void show_interstitial(const std::shared_ptr<HandleState>& handle);

  private:
    void queue(std::function<void()> callback) { queued_.push_back(std::move(callback)); }
    void queue_event(const std::weak_ptr<HandleState>& handle,
                     std::function<void(const AdEvents&)> event);
    void end_video(ShowResult result);
    void end_interstitial();

    TestAdsConfig config_;
    Clock clock_;
    std::vector<std::function<void()>> queued_;

    // Rewarded videos.
    std::string game_id_;
    bool test_mode_ = false;
    std::optional<double> rewarded_started_at_;
    double video_available_from_ = 0.0;  // base time; ready `ready_after` later
    bool video_showing_ = false;
    double video_ends_at_ = 0.0;
    std::string video_placement_;
    ShowCompleted video_completed_;
    int videos_shown_ = 0;

    // Banner and interstitials.
    std::string app_id_;
    bool pause_while_covered_ = false;
    std::vector<std::weak_ptr<HandleState>> handles_;
    std::weak_ptr<HandleState> visible_banner_;
    std::weak_ptr<HandleState> covering_interstitial_;
    std::string covering_unit_;
    double interstitial_ends_at_ = 0.0;
    int interstitials_requested_ = 0;
    int interstitials_shown_ = 0;
    std::optional<AdRequest> last_request_;
};

}  // namespace triform
