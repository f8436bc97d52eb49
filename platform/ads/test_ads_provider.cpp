/*
 * Simulates an ads service with a clock, a configured outcome and a queue of callbacks. Calls from
 * the game change state or set deadlines; pump() compares those deadlines with the clock, ends ads
 * and loads that are due, and then runs the queued callbacks, so none runs inside the call that
 * caused it. Banner and interstitial objects are thin fronts over a shared HandleState, which the
 * provider holds only weakly. Without regular pump() calls no load completes, no ad times out and
 * no callback arrives.
 */
#include "platform/ads/test_ads_provider.h"

#include <algorithm>
#include <charconv>

#include "platform/app/settings.h"
#include "platform/core/log.h"

namespace triform {

// State shared between a game-owned ad object and the provider. The ad object holds the owning
// pointer and the provider weak ones, so destroying the ad object is what makes its pending events
// lapse.
struct TestAdsProvider::HandleState {
    // Nulled when the provider goes, so a handle outliving it does nothing.
    std::shared_ptr<TestAdsProvider*> provider;
    bool is_interstitial = false;
    std::string unit;
    AdPosition position = AdPosition::Top;
    AdEvents events;
    bool loading = false;
    // Clock time from which pump() may finish the load; meaningful only while loading is set.
    double load_done_at = 0.0;
    bool loaded = false;
};

namespace {

constexpr std::string_view kLoadFailedMessage = "No fill from the test ads provider";

class TestBannerView : public BannerView {
  public:
    explicit TestBannerView(std::shared_ptr<TestAdsProvider::HandleState> state)
        : state_(std::move(state)) {}
    // Hiding here takes the strip off the screen at once if this banner is the visible one. state_
    // is still alive at this point, which show_banner needs to recognise the handle.
    ~TestBannerView() override { hide(); }
    void set_events(AdEvents events) override { state_->events = std::move(events); }
    void load(const AdRequest& request) override {
        if (TestAdsProvider* provider = *state_->provider) {
            provider->request_load(state_, request);
        }
    }
    void show() override {
        if (TestAdsProvider* provider = *state_->provider) {
            provider->show_banner(state_, true);
        }
    }
    void hide() override {
        if (TestAdsProvider* provider = *state_->provider) {
            provider->show_banner(state_, false);
        }
    }

  private:
    std::shared_ptr<TestAdsProvider::HandleState> state_;
};

class TestInterstitialAd : public InterstitialAd {
  public:
    explicit TestInterstitialAd(std::shared_ptr<TestAdsProvider::HandleState> state)
        : state_(std::move(state)) {}
    void set_events(AdEvents events) override { state_->events = std::move(events); }
    void load(const AdRequest& request) override {
        if (TestAdsProvider* provider = *state_->provider) {
            provider->request_load(state_, request);
        }
    }
    // Reads the handle's own state, so it still answers after the provider is gone, unlike load
    // and show, which then do nothing.
    bool is_loaded() const override { return state_->loaded; }
    void show() override {
        if (TestAdsProvider* provider = *state_->provider) {
            provider->show_interstitial(state_);
        }
    }

  private:
    std::shared_ptr<TestAdsProvider::HandleState> state_;
};

// The whole text must be a number: "2.5" passes, while "2.5s", "-1" and an empty text give none.
// Writing the test as !(value >= 0.0) also rejects NaN, which value < 0.0 would let through.
std::optional<double> parse_seconds(const std::string& text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !(value >= 0.0)) {
        return std::nullopt;
    }
    return value;
}

// On entry value holds the default, and it is left alone when the key is absent or its text is
// malformed; only the malformed case is logged.
void read_seconds(const Settings& settings, std::string_view key, double& value) {
    if (!settings.has(key)) {
        return;
    }
    const std::string text = settings.get(key);
    if (auto seconds = parse_seconds(text)) {
        value = *seconds;
    } else {
        log::error("settings: \"{}\" must be a number of seconds >= 0, got \"{}\"; using {}", key,
                   text, value);
    }
}

}  // namespace

std::optional<TestAdsOutcome> parse_test_ads_outcome(std::string_view text) {
    for (TestAdsOutcome outcome : {TestAdsOutcome::Finished, TestAdsOutcome::Skipped,
                                   TestAdsOutcome::Failed, TestAdsOutcome::NotReady}) {
        // Comparing against test_ads_outcome_name keeps parsing and printing on one set of
        // spellings. A new outcome has to be added to the list above as well as to that switch.
        if (test_ads_outcome_name(outcome) == text) {
            return outcome;
        }
    }
    return std::nullopt;
}

std::string_view test_ads_outcome_name(TestAdsOutcome outcome) {
    switch (outcome) {
        case TestAdsOutcome::Finished:
            return "finished";
        case TestAdsOutcome::Skipped:
            return "skipped";
        case TestAdsOutcome::Failed:
            return "failed";
        case TestAdsOutcome::NotReady:
            return "not_ready";
    }
    return "finished";
}

// A bad setting never stops the setup: each one falls back to its default separately, with an
// error in the log.
TestAdsConfig TestAdsConfig::from_settings(const Settings& settings) {
    TestAdsConfig config;
    read_seconds(settings, "test_ads_ready_after", config.ready_after);
    read_seconds(settings, "test_ads_video_seconds", config.video_seconds);
    read_seconds(settings, "test_ads_interstitial_seconds", config.interstitial_seconds);
    if (settings.has("test_ads_outcome")) {
        const std::string text = settings.get("test_ads_outcome");
        if (auto outcome = parse_test_ads_outcome(text)) {
            config.outcome = *outcome;
        } else {
            log::error(
                "settings: \"test_ads_outcome\" must be finished, skipped, failed or not_ready, "
                "got \"{}\"; using finished",
                text);
        }
    }
    return config;
}

TestAdsProvider::TestAdsProvider(TestAdsConfig config, Clock clock)
    : config_(config), clock_(std::move(clock)) {}

// Each handle has its own shared pointer to the provider, so every live one is cleared in turn. Ad
// objects check that pointer before each call into the provider; expired entries have nobody left
// to call.
TestAdsProvider::~TestAdsProvider() {
    for (const auto& weak : handles_) {
        if (auto handle = weak.lock()) {
            *handle->provider = nullptr;
        }
    }
}

void TestAdsProvider::set_ready_after(double seconds) {
    config_.ready_after = std::max(0.0, seconds);
}

void TestAdsProvider::initialize(std::string_view game_id, bool test_mode) {
    game_id_ = std::string(game_id);
    test_mode_ = test_mode;
    // Only the first call starts the waiting period. A repeated call updates the id and mode
    // without making a ready video unready again.
    if (!rewarded_started_at_) {
        rewarded_started_at_ = clock_();
        video_available_from_ = *rewarded_started_at_;
    }
}

// The wait counts from initialisation or from the end of the last video: with ready_after 2.5, a
// video ending at 30 makes the next one ready at 32.5. ready_after is read on each call, so
// changing it moves a wait already in progress, unlike the load deadlines fixed in request_load.
bool TestAdsProvider::is_ready(std::string_view /*placement*/) const {
    return is_initialized() && !video_showing_ && config_.outcome != TestAdsOutcome::NotReady &&
           clock_() >= video_available_from_ + config_.ready_after;
}

PlacementContent TestAdsProvider::placement_content(std::string_view placement) const {
    return {std::string(placement), is_ready(placement)};
}

void TestAdsProvider::show(const PlacementContent& content, ShowCompleted on_completed) {
    // Readiness is checked again because the content may have been taken earlier, before another
    // video started or the outcome changed. In this case on_completed is dropped and never called.
    if (!content.showable || !is_ready(content.placement)) {
        return;  // the service ignores a stale or empty content
    }
    ++videos_shown_;
    // A failure puts nothing on the screen, yet it counts as a shown video and restarts the
    // ready_after wait. Its result still goes through the queue, so the caller hears of it at a
    // pump and not inside show().
    if (config_.outcome == TestAdsOutcome::Failed) {
        video_available_from_ = clock_();
        queue([done = std::move(on_completed)] {
            if (done) {
                done(ShowResult::Failed);
            }
        });
        return;
    }
    video_showing_ = true;
    video_placement_ = content.placement;
    video_ends_at_ = clock_() + config_.video_seconds;
    video_completed_ = std::move(on_completed);
}

// Shared by Skip and by the timeout in pump(). The video is marked as over before the callback is
// queued, so by the time the game hears the result, is_ready already reflects the new wait.
void TestAdsProvider::end_video(ShowResult result) {
    video_showing_ = false;
    video_available_from_ = clock_();
    queue([done = std::move(video_completed_), result] {
        if (done) {
            done(result);
        }
    });
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    video_completed_ = nullptr;
}

// Reports Skipped whatever outcome is configured; that setting decides only videos that run to
// their end.
void TestAdsProvider::press_skip() {
    if (video_showing_) {
        end_video(ShowResult::Skipped);
    }
}

std::unique_ptr<BannerView> TestAdsProvider::create_banner(std::string_view unit_id,
                                                           AdSize /*size*/, AdPosition position) {
    auto state = std::make_shared<HandleState>();
    state->provider = std::make_shared<TestAdsProvider*>(this);
    state->unit = std::string(unit_id);
    state->position = position;
    // Stored as a weak pointer, so the list does not keep a dropped banner alive; pump() removes
    // expired entries.
    handles_.push_back(state);
    return std::make_unique<TestBannerView>(std::move(state));
}

std::unique_ptr<InterstitialAd> TestAdsProvider::create_interstitial(std::string_view unit_id) {
    auto state = std::make_shared<HandleState>();
    state->provider = std::make_shared<TestAdsProvider*>(this);
    state->is_interstitial = true;
    state->unit = std::string(unit_id);
    handles_.push_back(state);
    return std::make_unique<TestInterstitialAd>(std::move(state));
}

// Nothing is decided here about success: pump() reads the outcome when the deadline passes. A
// request at time 10 with ready_after 2.5 is due at 12.5, even if ready_after changes meanwhile.
// Loading again first discards the ad already held, so a visible banner leaves the screen until
// the new load completes.
void TestAdsProvider::request_load(const std::shared_ptr<HandleState>& handle,
                                   const AdRequest& request) {
    last_request_ = request;
    if (handle->is_interstitial) {
        ++interstitials_requested_;
    }
    handle->loaded = false;
    handle->loading = true;
    handle->load_done_at = clock_() + config_.ready_after;
}

// At most one banner is visible, and showing another replaces it. Hiding counts only from the
// banner currently visible; otherwise destroying an old banner would remove its successor. A
// banner may be shown before it has loaded, and screen() reports it once it has.
void TestAdsProvider::show_banner(const std::shared_ptr<HandleState>& handle, bool visible) {
    if (visible) {
        visible_banner_ = handle;
    } else if (visible_banner_.lock() == handle) {
        visible_banner_.reset();
    }
}

void TestAdsProvider::show_interstitial(const std::shared_ptr<HandleState>& handle) {
    if (!handle->loaded || covering_interstitial_.lock()) {
        return;
    }
    handle->loaded = false;  // an interstitial is shown once
    ++interstitials_shown_;
    covering_interstitial_ = handle;
    // Copied so the ad stays on the screen until closed or timed out even if the game drops its
    // handle; press_close, pump() and screen() test this field and not the weak pointer.
    covering_unit_ = handle->unit;
    interstitial_ends_at_ = clock_() + config_.interstitial_seconds;
    queue_event(handle, [](const AdEvents& events) {
        if (events.opened) {
            events.opened();
        }
    });
}

void TestAdsProvider::end_interstitial() {
    // Must come before the reset below, because the queued event takes its copy of the weak
    // pointer here. If the game has dropped the handle, closed is simply not delivered.
    queue_event(covering_interstitial_, [](const AdEvents& events) {
        if (events.closed) {
            events.closed();
        }
    });
    covering_interstitial_.reset();
    covering_unit_.clear();
}

void TestAdsProvider::press_close() {
    if (!covering_unit_.empty()) {
        end_interstitial();
    }
}

void TestAdsProvider::click_banner() {
    auto banner = visible_banner_.lock();
    if (!banner) {
        return;
    }
    // Three separate entries, run in this order at the next pump. Each looks the handle up again,
    // so if the opened handler destroys the banner, the other two are dropped.
    for (auto event : {&AdEvents::opened, &AdEvents::left_application, &AdEvents::closed}) {
        queue_event(banner, [event](const AdEvents& events) {
            if (events.*event) {
                (events.*event)();
            }
        });
    }
}

// Only reports leaving the application; the interstitial keeps covering the screen until Close or
// its timeout.
void TestAdsProvider::click_interstitial() {
    if (auto covering = covering_interstitial_.lock()) {
        queue_event(covering, [](const AdEvents& events) {
            if (events.left_application) {
                events.left_application();
            }
        });
    }
}

// Takes the handle weakly and looks up its events at delivery, so handlers set after the event was
// queued are the ones called. The locked state also keeps the handle's data alive while the
// handler runs.
void TestAdsProvider::queue_event(const std::weak_ptr<HandleState>& handle,
                                  std::function<void(const AdEvents&)> event) {
    queue([handle, event = std::move(event)] {
        if (auto state = handle.lock()) {
            // A copy: the handler may replace the handle's events or drop the handle.
            const AdEvents events = state->events;
            event(events);
        }
    });
}

// Deadlines are handled before delivery, so a video that ends or a load that completes in this
// pump is reported in this same pump.
void TestAdsProvider::pump() {
    const double now = clock_();
    if (video_showing_ && now >= video_ends_at_) {
        // The outcome is read at the end of the video, not at its start, so changing it midway
        // affects the result. Anything but Skipped counts as Finished here.
        end_video(config_.outcome == TestAdsOutcome::Skipped ? ShowResult::Skipped
                                                             : ShowResult::Finished);
    }
    if (!covering_unit_.empty() && now >= interstitial_ends_at_) {
        end_interstitial();
    }
    // Must precede the loop, which uses each locked handle without a null check. No game callback
    // runs until the loop is over, so none can destroy a handle or add to the list during it.
    std::erase_if(handles_, [](const auto& weak) { return weak.expired(); });
    for (const auto& weak : handles_) {
        auto handle = weak.lock();
        // Under NotReady a load stays pending past its deadline and completes at the first pump
        // after the outcome changes.
        if (!handle->loading || now < handle->load_done_at ||
            config_.outcome == TestAdsOutcome::NotReady) {
            continue;
        }
        // Cleared so that each request reports once; a handler may call load again to start
        // another.
        handle->loading = false;
        if (config_.outcome == TestAdsOutcome::Failed) {
            queue_event(handle, [](const AdEvents& events) {
                if (events.failed_to_load) {
                    events.failed_to_load(std::string(kLoadFailedMessage));
                }
            });
        } else {
            // Set before the event is queued, so a loaded handler can call show() straight away.
            handle->loaded = true;
            queue_event(handle, [](const AdEvents& events) {
                if (events.loaded) {
                    events.loaded();
                }
            });
        }
    }
    // Callbacks queued while these run wait for the next pump.
    std::vector<std::function<void()>> due;
    // Swapping also keeps the running list fixed: a callback that queues more would otherwise grow
    // the vector being iterated.
    due.swap(queued_);
    for (auto& callback : due) {
        callback();
    }
}

// A snapshot for drawing and hit testing that changes nothing. A video takes precedence over an
// interstitial, and the banner is reported even beneath either, leaving the layout functions to
// treat it as covered.
TestAdsScreen TestAdsProvider::screen() const {
    TestAdsScreen screen;
    const double now = clock_();
    if (video_showing_) {
        screen.full_screen = TestAdsScreen::FullScreen::RewardedVideo;
        screen.unit = video_placement_;
        // The clock may pass the end before the next pump() ends the video, so the countdown stops
        // at zero.
        screen.seconds_left = std::max(0.0, video_ends_at_ - now);
        screen.can_skip = true;
    } else if (!covering_unit_.empty()) {
        screen.full_screen = TestAdsScreen::FullScreen::Interstitial;
        screen.unit = covering_unit_;
        screen.seconds_left = std::max(0.0, interstitial_ends_at_ - now);
        screen.can_close = true;
        screen.app_paused = pause_while_covered_;
    }
    if (auto banner = visible_banner_.lock(); banner && banner->loaded) {
        screen.banner_visible = true;
        screen.banner_unit = banner->unit;
        screen.banner_position = banner->position;
    }
    return screen;
}

}  // namespace triform
