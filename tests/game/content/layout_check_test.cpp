// The layout check on the build's own screens: the menu, each form's HUD, the shop and every
// panel, on the phone, tablet and desktop sizes players have, with a phone's safe area.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "game/common/find_object.h"
#include "game/common/stored_keys.h"
#include "game/flow/general.h"
#include "game/player/water_trigger.h"
#include "platform/audio/audio_runtime.h"
#include "platform/core/log.h"
#include "platform/render/font.h"
#include "platform/render/render_module.h"
#include "platform/ui/button.h"
#include "platform/ui/layout_check.h"
#include "platform/ui/screen_element.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "support/game_fixture.h"

namespace triform {
namespace {

// Drives the real menu and level 1 into one screen state after another and fails when the layout
// check reports a problem in any of them. The tests reach a state by clicking buttons, calling the
// level's General or switching objects on and off, then step a frame and lay the screen out at
// each size below, with and without a phone's insets. The states share one scene, so each must be
// undone before the next is shown. The last tests break a layout on purpose, follow how panels
// cover each other, and compare camera directions with their forms.
const glm::ivec2 kSizes[] = {{2400, 1080}, {1920, 1080}, {1280, 720},
                             {1334, 750},  {1024, 768},  {800, 600}};

// Long enough to outlast the level's intro, after which the instructions panel is up and its close
// button can be clicked.
constexpr double kIntroSeconds = 8.6;
constexpr const char* kPanels = "PlayerRig/level/PanelsCanvas";
constexpr const char* kForms = "PlayerRig/level/TransformController";

// Holds the font used for measuring and a count of the states checked. A test that calls check
// must first assert that the font loaded, because the measuring function dereferences it.
class LayoutCheck : public GameFixture {
  protected:
    LayoutCheck() {
        log::set_console_enabled(false);
        font_ = render::FontAtlas::load(render::default_font_path());
    }
    // Time scale and the audio pause belong to the engine and to a class-wide flag, not to the
    // scene, so a test that ends while paused would otherwise hand both on to the next one.
    ~LayoutCheck() override {
        engine().unload_scene();
        engine().set_time_scale(1.0f);
        Audio::set_paused(false);
    }

    // Every problem of the screen as it stands, at every size, each line naming `state`.
    std::vector<std::string> check(const std::string& state) {
        // Lays the current scene out 12 times, six sizes without insets and then six with them,
        // without stepping the game. A line reads like "HUD on a phone at 2400x1080: ...": the
        // state and the phone mark are added here, the size and the rest come from the layout
        // check.
        std::vector<std::string> problems;
        // Width comes from the text, height from the font's ascent plus descent at that size.
        const TextMeasure measure = [this](std::string_view text, float size) {
            return glm::vec2(font_->measure(text, size),
                             font_->ascent(size) + font_->descent(size));
        };
        // Only the size is saved. The insets are set to zero at the end, so insets a test had set
        // itself would be lost.
        const glm::ivec2 before = input().screen_size();
        // A desktop window has no insets, a phone its notch and corners.
        for (bool phone : {false, true}) {
            // The pass without insets has to come first: nothing inside the loops clears them,
            // only the end of the function does.
            for (glm::ivec2 size : kSizes) {
                input().set_screen_size(size);
                if (phone) {
                    input().set_typical_phone_safe_area();
                }
                const UiScreen screen(size, input().safe_area_insets());
                for (std::string& p : check_layout(scene(), screen, measure)) {
                    problems.push_back(state + (phone ? " on a phone" : "") + " at " + p);
                }
            }
        }
        input().set_screen_size(before);
        input().set_safe_area_insets({});
        return problems;
    }
    void expect_clean(const std::string& state) {
        const std::vector<std::string> problems = check(state);
        // A failure is recorded but does not stop the test, so one run reports the problems of
        // every state it reaches.
        EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
        ++checked_;
    }
    SceneObject& at(const std::string& path) {
        SceneObject* object = find(path);
        EXPECT_NE(object, nullptr) << path;
        // A wrong path has already failed the test by now; the empty object only gives the caller
        // a valid reference to return.
        return object != nullptr ? *object : scene().create_object("missing");
    }
    void click(const std::string& path) {
        // The assertions here leave only this helper, so after a failed click the calling test
        // carries on in the old state.
        Button* button = at(path).get_component<Button>();
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(scene().system<UiSystem>()->click(*button)) << path;
        step();
    }
    // Shows `path` for one check, then hides it again.
    void check_shown(const std::string& path, const std::string& state) {
        // The object is left inactive whatever it was before, so use this only for things that are
        // normally hidden. The step after each switch lets the scene react before the layout is
        // read.
        at(path).set_active(true);
        step();
        expect_clean(state);
        at(path).set_active(false);
        step();
    }
    General& general() { return *at("PlayerRig/level/General").get_component<General>(); }

    std::unique_ptr<render::FontAtlas> font_;
    // Counts states, clean or not. Comparing it with a fixed number at the end of a test makes
    // adding or dropping a state a deliberate change.
    int checked_ = 0;
};

TEST_F(LayoutCheck, TheMenuFitsEveryScreen) {
    ASSERT_NE(font_, nullptr);
    load_scene("Home");
    step();
    expect_clean("the privacy notice");
    // The notice is answered through the store rather than by a click, so Home is loaded again to
    // start with the answer in place.
    store().set_int(stored_keys::kPrivacyPrefs, 1);
    load_scene("Home");
    step();
    expect_clean("the main menu");
    click("MenuCanvas/PlayButton");
    expect_clean("the level selection");
    check_shown("MenuCanvas/Loading", "the menu's loading screen");
    EXPECT_EQ(checked_, 4);
}

TEST_F(LayoutCheck, EveryHudAndPanelOfALevelFitsEveryScreen) {
    ASSERT_NE(font_, nullptr);
    load_scene("1");
    step_seconds(kIntroSeconds);
    expect_clean("the instructions");
    click(std::string(kPanels) + "/InstructionsPanel/Box/CloseButton");
    step();
    expect_clean("the Robot's HUD");
    click(std::string(kForms) + "/Robot/RobotCanvas/ZoomButton");
    step();
    expect_clean("the Robot's zoom HUD");
    click(std::string(kForms) + "/Robot/RobotCanvas/ZoomOutButton");

    // The water forms with the player in the water, as the lake shows them.
    WaterTrigger::activesunbtn = true;
    for (const char* form : {"robotShark", "submarine"}) {
        // All forms go off before one comes on, so two HUDs are never laid out together and
        // reported as overlapping.
        at(std::string(kForms) + "/Robot").set_active(false);
        at(std::string(kForms) + "/robotShark").set_active(false);
        at(std::string(kForms) + "/submarine").set_active(false);
        at(std::string(kForms) + "/" + form).set_active(true);
        step_seconds(0.2);
        expect_clean(std::string("the HUD of ") + form);
    }
    at(std::string(kForms) + "/submarine").set_active(false);
    at(std::string(kForms) + "/Robot").set_active(true);
    // The flag is class-wide and would still claim the player is in the water while the Robot's
    // panels are checked.
    WaterTrigger::activesunbtn = false;
    step();

    general().Pause();
    step();
    expect_clean("the pause panel");
    check_shown(std::string(kPanels) + "/PausePanel/Box/loading", "the pause panel's loading");
    general().Resume();
    step();

    general().EnableShop();
    step();
    expect_clean("the shop");
    general().DisableShop();
    step();

    for (const char* panel : {"LevelCompletePanel", "LevelFailPanel", "RateUsPanel"}) {
        check_shown(std::string(kPanels) + "/" + panel, std::string("the panel ") + panel);
    }
    for (const char* panel : {"LevelCompletePanel", "LevelFailPanel"}) {
        // The loading object sits inside the panel, so the panel must be active around the check
        // or its child would not show.
        at(std::string(kPanels) + "/" + panel).set_active(true);
        check_shown(std::string(kPanels) + "/" + panel + "/Box/loading",
                    std::string("the loading of ") + panel);
        at(std::string(kPanels) + "/" + panel).set_active(false);
    }
    // Three states up to the zoom HUD, two water forms, pause and its loading, the shop, three
    // panels and two loadings: 3 + 2 + 2 + 1 + 3 + 2 = 13.
    EXPECT_EQ(checked_, 13);
}

// The check itself: it must see an overlap, a control off the safe area and a text too long.
TEST_F(LayoutCheck, NamesTheElementAndTheSizeThatFail) {
    ASSERT_NE(font_, nullptr);
    load_scene("1");
    step_seconds(kIntroSeconds);
    click(std::string(kPanels) + "/InstructionsPanel/Box/CloseButton");
    step();
    // The untouched HUD must pass first, so that the problems found below can only come from the
    // three edits.
    ASSERT_TRUE(check("HUD").empty());

    const std::string robot = std::string(kForms) + "/Robot/RobotCanvas/";
    UiRect* jump = at(robot + "NormalControls/JumpButton").get_component<UiRect>();
    jump->anchored_position = {-36.0f, 60.0f};  // onto the fire button
    UiRect* pause = at(robot + "PauseButton").get_component<UiRect>();
    pause->anchored_position = {10.0f, -96.0f};  // past the right edge
    at(robot + "NormalControls/RunButton/Label").get_component<Text>()->text =
        "RUN AS FAST AS YOU CAN";
    const std::vector<std::string> problems = check("HUD");
    // Matches part of a line, so the expectations need not fix the measured numbers that follow
    // "needs".
    auto has = [&](const std::string& needle) {
        for (const std::string& p : problems) {
            if (p.find(needle) != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(has("HUD at 800x600: '" + robot + "NormalControls/FireButton' overlaps '" + robot +
                    "NormalControls/JumpButton'"))
        << testing::PrintToString(problems);
    EXPECT_TRUE(has("HUD at 2400x1080: '" + robot + "PauseButton' lies partly off the screen"))
        << testing::PrintToString(problems);
    EXPECT_TRUE(
        has("HUD on a phone at 2400x1080: '" + robot + "PauseButton' lies outside the safe area"))
        << testing::PrintToString(problems);
    EXPECT_TRUE(has("HUD at 1280x720: the text \"RUN AS FAST AS YOU CAN\" of '" + robot +
                    "NormalControls/RunButton/Label' needs"))
        << testing::PrintToString(problems);
}

// One panel at a time: the stick hides under a panel, the rate prompt never shows the
// level-complete panel's texts through it, and "Loading..." replaces a panel's contents.
TEST_F(LayoutCheck, PanelsStackWithoutShowingThroughEachOther) {
    load_scene("1");
    step_seconds(kIntroSeconds);
    UiSystem& ui = *scene().system<UiSystem>();
    auto knob_drawn = [&] {
        // Searches the draw list for a quad with exactly the knob's rectangle, since what matters
        // is whether it is drawn, not whether its object is active. Both sides must use the same
        // screen for the rectangles to be equal.
        const PixelRect knob = at(std::string(kForms) + "/Robot/joystickRobot")
                                   .get_component<ScreenElement>()
                                   ->pixel_rect(current_screen(engine()));
        std::vector<UiDrawCommand> list;
        ui.build_draw_list(current_screen(engine()), list);
        return std::any_of(list.begin(), list.end(), [&](const UiDrawCommand& c) {
            return c.kind == UiDrawKind::Quad && c.quad.rect == knob;
        });
    };
    EXPECT_FALSE(knob_drawn()) << "under the instructions";
    click(std::string(kPanels) + "/InstructionsPanel/Box/CloseButton");
    EXPECT_TRUE(knob_drawn());
    general().Pause();
    step();
    EXPECT_FALSE(knob_drawn()) << "under the pause panel";
    general().Resume();
    step();

    const std::string complete = std::string(kPanels) + "/LevelCompletePanel";
    at(complete).set_active(true);
    at(std::string(kPanels) + "/RateUsPanel").set_active(true);
    step();
    EXPECT_FALSE(at(complete + "/Box").active_self()) << "waits behind the rate prompt";
    general().later();
    // No step comes between the call and these checks: later() itself must close the prompt and
    // bring the box back.
    EXPECT_TRUE(at(complete + "/Box").active_self());
    EXPECT_FALSE(at(std::string(kPanels) + "/RateUsPanel").active_self());

    general().Home();  // the load itself comes at the end of the frame
    // Checked before any step, because the next one would replace the scene these paths belong to.
    EXPECT_TRUE(at(complete + "/Box/loading").active_self());
    for (const char* part : {"Title", "Message 1", "NextButton", "RestartButton", "HomeButton"}) {
        EXPECT_FALSE(at(complete + "/Box/" + part).active_self()) << part;
    }
}

// The CAM button cycles each form's cameras: none of them looks at the form from the front,
// so the player always fires away from the camera.
TEST_F(LayoutCheck, NoCameraOfTheCycleFacesItsFormsFront) {
    load_scene("1");
    step();
    General& level = general();
    int cameras = 0;
    for (const std::vector<ObjectRef>* set :
         {&level.obj1cammarr, &level.obj2cammarr, &level.obj3cammarr}) {
        for (const ObjectRef& camera : *set) {
            ASSERT_TRUE(camera);
            const SceneObject* form = camera.get();
            // Climbs from the camera to the ancestor directly under TransformController, which is
            // the form. A camera outside it ends at a root object, and the assertion below names
            // it.
            while (form->parent() != nullptr && form->parent()->name() != "TransformController") {
                form = form->parent();
            }
            ASSERT_NE(form->parent(), nullptr) << camera->path() << " belongs to no form";
            // For unit vectors the product is 1 when the camera looks the way the form faces, 0
            // from the side and -1 when it looks back at the front. The small tolerance lets a
            // side view rounded to -0.0005 pass.
            EXPECT_GE(glm::dot(camera->forward(), form->forward()), -1e-3f)
                << camera->path() << " faces the front of " << form->name();
            ++cameras;
        }
    }
    // Without the count, empty camera lists would pass with nothing compared.
    EXPECT_EQ(cameras, 15);
}

}  // namespace
}  // namespace triform
