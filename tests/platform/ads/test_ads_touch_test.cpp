// Presses on the drawn test ads: the controls' hit test through Input, the shield that keeps
// those presses from the game below, the shared layout, and the runner's ads_press action.
#include <gmock/gmock.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ads/ads_module.h"
#include "platform/ads/test_ads_layout.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/runner/sim_runner.h"
#include "platform/store/memory_store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_module.h"
#include "platform/ui/ui_system.h"

namespace triform {
namespace {

using nlohmann::json;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr float kFrame = 1.0f / 60.0f;
// Tests look for this id to tell whether a touch is in the game's list or in the claimed one.
constexpr int kFinger = 3;

// Runs ads, input and a small game UI in one engine. A press is fed to Input, frame() lets the ads
// claim it or pass it on, and the counters and event lists show who received it.
class AdsTouchTest : public testing::Test {
  protected:
    AdsTouchTest() : provider_(config(), [this] { return now_; }) {
        log::set_console_enabled(false);
        // The UI types are registered before the scene below adds components of them, and the
        // services are in place before the engine adopts the scene and steps it.
        register_ui_types();
        install_ui(engine_);
        input_.set_screen_size({1280, 720});
        engine_.set_service<Input>(&input_);
        install_ads(engine_, provider_);
        auto scene = engine_.make_scene("ads");
        // Taken before the scene is moved into the engine; moving the unique_ptr leaves the object
        // where it is, so the pointer stays good.
        scene_ = scene.get();
        // A button over the whole screen: whatever the ads let through lands on it.
        SceneObject& hud = scene_->create_object("HUD");
        hud.add_component<Canvas>();
        SceneObject& under = scene_->create_object("Under", &hud);
        under.add_component<Image>();
        Button& button = under.add_component<Button>();
        button.add_pointer_down_listener([this] { ++game_presses_; });
        button.add_click_listener([this] { ++game_clicks_; });
        engine_.adopt_scene(std::move(scene));
        frame();
    }

    static TestAdsConfig config() {
        TestAdsConfig config;
        // Zero makes ads available at once. The 30 second lengths span 1800 frames, far more than
        // a test steps, so an ad that ends here was ended by a press.
        config.ready_after = 0.0;
        config.video_seconds = 30.0;
        config.interstitial_seconds = 30.0;
        return config;
    }

    void frame() {
        input_.begin_frame();
        engine_.step(kFrame);
        // The clock moves after the step, so the first frame runs at time 0 and whatever the test
        // does between frames sees the time of the frame to come.
        now_ += kFrame;
    }
    // A finger down for one frame, then lifted where it landed.
    void tap(glm::vec2 at) {
        // Down and up go into separate frames, so the press is handled as a press before the lift
        // arrives.
        input_.finger_down(kFinger, at);
        frame();
        input_.finger_up(kFinger, at);
        frame();
    }

    glm::vec2 screen_size() const { return glm::vec2(input_.screen_size()); }
    TestAdsLayout layout(AdPosition banner = AdPosition::Top) const {
        // Computed from the current screen size at each call, so a test that resizes must ask
        // again rather than keep an older result.
        return test_ads_layout(screen_size(), banner);
    }
    TestAdsScreen::FullScreen full_screen() const { return provider_.screen().full_screen; }

    // Initializes the provider first, since the placement has to be showable. The ASSERT leaves
    // only this helper, not the calling test, as is usual for fatal assertions in a subroutine.
    void show_video() {
        provider_.initialize("game", false);
        provider_.show(provider_.placement_content("rewardedVideo"),
                       [this](ShowResult result) { video_results_.push_back(result); });
        ASSERT_EQ(full_screen(), TestAdsScreen::FullScreen::RewardedVideo);
        frame();  // drawn, so shielded
    }
    AdEvents recorder(const std::string& who) {
        // The name is captured by value because the callbacks run long after this call returns.
        // Loading events do nothing, so events_ holds only what opening, closing and leaving
        // report.
        return {.loaded = [] {},
                .failed_to_load = [](const std::string&) {},
                .opened = [this, who] { events_.push_back(who + " opened"); },
                .closed = [this, who] { events_.push_back(who + " closed"); },
                .left_application = [this, who] { events_.push_back(who + " left"); }};
    }
    void show_interstitial() {
        // Replaces the handle of an earlier call, so a test may call this repeatedly.
        interstitial_ = provider_.create_interstitial("inter");
        interstitial_->set_events(recorder("interstitial"));
        interstitial_->load({});
        frame();  // loaded
        interstitial_->show();
        frame();  // opened, drawn
        ASSERT_EQ(full_screen(), TestAdsScreen::FullScreen::Interstitial);
        // Drops "interstitial opened" and anything older, so tests compare only what their own
        // presses cause.
        events_.clear();
    }
    void show_banner(AdPosition position = AdPosition::Top) {
        // The new banner is created before the assignment destroys the old one. Unlike
        // show_interstitial, this helper leaves events_ as it is.
        banner_ = provider_.create_banner("strip", AdSize::FullWidthAdaptive, position);
        banner_->set_events(recorder("banner"));
        banner_->load({});
        banner_->show();
        // Two frames give the queued load and the drawing time to happen before the banner's
        // visibility is checked.
        frame();
        frame();
        ASSERT_TRUE(provider_.screen().banner_visible);
    }

    // The overlay quads drawn this frame.
    std::vector<PixelRect> drawn_quads() {
        // Asks the UI system for the same kind of draw list a renderer would use, then keeps only
        // the rectangles of quads, so tests can compare the drawn controls with the layout.
        std::vector<UiDrawCommand> commands;
        scene_->system<UiSystem>()->build_draw_list(input_.screen_size(), commands);
        std::vector<PixelRect> quads;
        for (const UiDrawCommand& c : commands) {
            if (c.kind == UiDrawKind::Quad) {
                quads.push_back(c.quad.rect);
            }
        }
        return quads;
    }

    // The clock, input, provider and counters outlive the engine, whose teardown reaches the
    // scene.
    double now_ = 0.0;
    Input input_;
    TestAdsProvider provider_;
    std::vector<ShowResult> video_results_;
    std::vector<std::string> events_;
    int game_presses_ = 0;
    int game_clicks_ = 0;
    std::unique_ptr<InterstitialAd> interstitial_;
    std::unique_ptr<BannerView> banner_;
    Engine engine_;
    // Borrowed; the engine owns the scene once the constructor has handed it over.
    Scene* scene_ = nullptr;
};

TEST_F(AdsTouchTest, TapOnSkipEndsTheVideoAsSkippedWithTheCallbackAtTheNextPump) {
    show_video();
    input_.finger_down(kFinger, layout().control.center());
    // The two halves of frame() are called by hand so that the test can look between them: Input
    // has processed the press, but no callback may have run yet.
    input_.begin_frame();
    EXPECT_THAT(video_results_, IsEmpty()) << "nothing runs inside the input";
    engine_.step(kFrame);
    // One engine step is enough for the skip to be carried out and its result delivered.
    EXPECT_THAT(video_results_, ElementsAre(ShowResult::Skipped));
    EXPECT_EQ(full_screen(), TestAdsScreen::FullScreen::None);
    input_.finger_up(kFinger, layout().control.center());
    frame();
    EXPECT_THAT(video_results_, ElementsAre(ShowResult::Skipped)) << "lifting does not skip again";
}

TEST_F(AdsTouchTest, TapsOnAVideoAwayFromSkipDoNothing) {
    // The banner goes up first so that one of the taps below lands on its strip while the video
    // covers it.
    show_banner();
    show_video();
    const TestAdsLayout at = layout();
    // The title's middle, a spot 5 pixels inside the banner's corner, and a spot one pixel up and
    // left of the Skip button. The last shows that the button does not react outside its
    // rectangle.
    for (glm::vec2 point :
         {at.title.center(), at.banner.min + glm::vec2(5.0f), at.control.min - glm::vec2(1.0f)}) {
        tap(point);
    }
    EXPECT_THAT(video_results_, IsEmpty());
    EXPECT_THAT(events_, IsEmpty()) << "the banner lies under the video";
    EXPECT_EQ(full_screen(), TestAdsScreen::FullScreen::RewardedVideo);
    EXPECT_EQ(game_presses_, 0);
}

TEST_F(AdsTouchTest, TapsOnTheInterstitialCloseItOrLeaveTheAppForIt) {
    struct Case {
        const char* name;
        glm::vec2 at;
        std::vector<std::string> events;
        TestAdsScreen::FullScreen after;
    };
    const TestAdsLayout at = layout();
    // Only the control closes the ad, and its far corner still counts as inside. Every other
    // point, even the screen's origin, reports leaving the app and keeps the ad open.
    const Case cases[] = {
        {"Close", at.control.center(), {"interstitial closed"}, TestAdsScreen::FullScreen::None},
        {"its edge", at.control.max(), {"interstitial closed"}, TestAdsScreen::FullScreen::None},
        {"elsewhere",
         at.title.center(),
         {"interstitial left"},
         TestAdsScreen::FullScreen::Interstitial},
        {"a corner", {0.0f, 0.0f}, {"interstitial left"}, TestAdsScreen::FullScreen::Interstitial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that taps elsewhere leaves its ad open, so each round first closes what the
        // previous one left. The frame then lets that close be processed before a new ad is
        // requested.
        provider_.press_close();
        frame();
        show_interstitial();
        tap(c.at);
        EXPECT_EQ(events_, c.events);
        EXPECT_EQ(full_screen(), c.after);
    }
    EXPECT_EQ(game_presses_, 0);
}

TEST_F(AdsTouchTest, TapOnTheBannerRunsItsEventsAndNothingBelowIt) {
    struct Case {
        AdPosition position;
        glm::vec2 off_strip;
    };
    // Both off-strip points lie 100 pixels from the banner's edge of the 720 pixel high screen:
    // 100 from the top, and 720 - 620 = 100 from the bottom. That is far enough to miss the strip.
    for (const Case& c :
         {Case{AdPosition::Top, {640.0f, 100.0f}}, Case{AdPosition::Bottom, {640.0f, 620.0f}}}) {
        SCOPED_TRACE(c.position == AdPosition::Top ? "top" : "bottom");
        // Both rounds share one fixture, so the record and the counters start again for the second
        // position.
        events_.clear();
        game_presses_ = game_clicks_ = 0;
        show_banner(c.position);
        tap(layout(c.position).banner.center());
        EXPECT_THAT(events_, ElementsAre("banner opened", "banner left", "banner closed"));
        EXPECT_EQ(game_presses_, 0);
        tap(c.off_strip);
        // Still the three events of the first tap, since the list was not cleared between the two.
        EXPECT_EQ(events_.size(), 3u) << "off the strip the banner is not tapped";
        EXPECT_EQ(game_clicks_, 1) << "and the game gets the press";
    }
}

TEST_F(AdsTouchTest, TapOnSkipNeverReachesTheGameAndTheGameGetsTouchesBackAfterTheAd) {
    show_video();
    const glm::vec2 skip = layout().control.center();
    input_.finger_down(kFinger, skip);
    frame();
    EXPECT_THAT(input_.touches(), IsEmpty()) << "joysticks read touches()";
    // The touch is moved rather than lost: it leaves the list the game reads and shows up among
    // the claimed ones under the same finger id.
    ASSERT_EQ(input_.claimed_touches().size(), 1u);
    EXPECT_EQ(input_.claimed_touches()[0].finger_id, kFinger);
    // The ad is gone, but the finger that went down on it stays the ad's until it lifts.
    frame();
    EXPECT_THAT(input_.touches(), IsEmpty());
    input_.finger_up(kFinger, skip);
    frame();
    // Neither counter goes down, so a zero sum means both are zero.
    EXPECT_EQ(game_presses_ + game_clicks_, 0);
    EXPECT_THAT(video_results_, ElementsAre(ShowResult::Skipped));

    // The very point that was shielded a moment ago, so only the absence of the ad can explain the
    // different outcome.
    tap(skip);
    EXPECT_EQ(game_clicks_, 1) << "with no ad drawn nothing is shielded";
}

TEST_F(AdsTouchTest, AFingerHeldBeforeTheAdAppearsStaysTheGames) {
    // Who owns a touch is settled where and when it lands. This one lands before any ad exists, so
    // it remains the game's even after moving onto the ad's button.
    input_.finger_down(kFinger, {200.0f, 200.0f});
    frame();
    ASSERT_EQ(game_presses_, 1);
    show_video();
    input_.finger_move(kFinger, layout().control.center());
    frame();
    // An exact count of one shows that the touch was neither claimed by the ad nor duplicated.
    ASSERT_EQ(input_.touch_count(), 1);
    EXPECT_EQ(input_.touch(0).finger_id, kFinger);
    EXPECT_THAT(video_results_, IsEmpty()) << "sliding onto Skip is no press";
    input_.finger_up(kFinger, layout().control.center());
    frame();
}

TEST_F(AdsTouchTest, ResizingTheScreenMovesTheDrawnAndPressedControls) {
    show_video();
    const glm::vec2 old_skip = layout().control.center();
    input_.set_screen_size({1920, 1080});
    frame();
    const TestAdsLayout moved = layout();
    // Checked first because the taps below prove nothing if the old point still falls on the moved
    // button.
    ASSERT_FALSE(moved.control.contains(old_skip));
    EXPECT_THAT(drawn_quads(), testing::Contains(moved.control)) << "the button is drawn there";
    EXPECT_THAT(drawn_quads(), testing::Contains(moved.full_screen));
    // The old position must be dead and the new one live, so drawing and hit testing both follow
    // the new size.
    tap(old_skip);
    EXPECT_THAT(video_results_, IsEmpty());
    tap(moved.control.center());
    EXPECT_THAT(video_results_, ElementsAre(ShowResult::Skipped));
}

// Reuses the ad scene but presses through a scripted SimRunner action instead of feeding Input
// directly.
class AdsPressRunnerTest : public AdsTouchTest {
  protected:
    AdsPressRunnerTest() = default;

    // Runs a script with a single press at time 0 and returns the runner's exit code, which is 0
    // on success and 2 when the press is refused. The runner steps the engine itself, and now_
    // moves only in frame(), so no ad can run out of time during a run.
    int run(const std::string& control) {
        std::ostringstream out;
        SimRunner runner(engine_, input_, store_, out);
        const json script = {
            {"until", 0.1},
            {"actions", json::array({{{"at", 0.0}, {"do", "ads_press"}, {"control", control}}})}};
        const int code = runner.run(script);
        std::istringstream in(out.str());
        // Cleared so that a run without output cannot leave the previous run's result behind.
        // Every line written must be JSON, as parse throws otherwise; the last one carries the
        // error text.
        last_line_ = json();
        for (std::string line; std::getline(in, line);) {
            last_line_ = json::parse(line);
        }
        return code;
    }

    MemoryStore store_;
    json last_line_;
};

TEST_F(AdsPressRunnerTest, PressesTheShowingControlThroughTheTouchHitTest) {
    // The order matters. The banner lies underneath throughout, the video is skipped before the
    // interstitial opens, and only when that is closed can the banner be pressed.
    show_banner();
    show_video();
    ASSERT_EQ(run("skip"), 0);
    EXPECT_THAT(video_results_, ElementsAre(ShowResult::Skipped));
    show_interstitial();
    ASSERT_EQ(run("interstitial"), 0);
    EXPECT_THAT(events_, ElementsAre("interstitial left"));
    ASSERT_EQ(run("close"), 0);
    // The list still holds the event of the previous run, so the second press adds one entry to
    // it.
    EXPECT_THAT(events_, ElementsAre("interstitial left", "interstitial closed"));
    events_.clear();
    ASSERT_EQ(run("banner"), 0);
    EXPECT_THAT(events_, ElementsAre("banner opened", "banner left", "banner closed"));
    EXPECT_EQ(game_presses_, 0);
    EXPECT_THAT(input_.touches(), IsEmpty()) << "the runner's finger lifted";
}

TEST_F(AdsPressRunnerTest, FailsWhenTheControlIsNotShowing) {
    struct Case {
        const char* control;
        const char* why;
    };
    // The first four are valid controls with nothing on screen. "mute" is no control at all, so it
    // gets a different message about the parameter itself.
    const Case nothing_shown[] = {
        {"skip", "\"skip\" is not showing"},
        {"close", "\"close\" is not showing"},
        {"interstitial", "\"interstitial\" is not showing"},
        {"banner", "\"banner\" is not showing"},
        {"mute", "\"control\" must be"},
    };
    for (const Case& c : nothing_shown) {
        EXPECT_EQ(run(c.control), 2) << c.control;
        EXPECT_THAT(last_line_.value("error", ""), HasSubstr(c.why)) << c.control;
    }
    show_banner();
    show_video();
    // Two ways to be out of reach: close belongs to an interstitial while a video is up, and the
    // banner is shown but lies beneath that video. Each has its own message.
    for (const Case& c : {Case{"close", "\"close\" is not showing (full screen: rewarded_video"},
                          Case{"banner", "the banner is covered by the rewarded_video"}}) {
        EXPECT_EQ(run(c.control), 2) << c.control;
        EXPECT_THAT(last_line_.value("error", ""), HasSubstr(c.why)) << c.control;
    }
    // The refused presses must have had no side effect, so the video is still running.
    EXPECT_EQ(full_screen(), TestAdsScreen::FullScreen::RewardedVideo);
    EXPECT_EQ(game_presses_, 0);
}

}  // namespace
}  // namespace triform
