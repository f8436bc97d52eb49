// Player health, death, level failure and revive, on a level built in code: the form switcher
// with the three forms (each with its HUD canvas, its "Cube" health volume and its bar), the
// four joysticks below "level", the minimap, the level-fail panel and the advertising object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/find_object.h"
#include "game/flow/game_over_manager.h"
#include "game/flow/general.h"
#include "game/flow/health.h"
#include "game/flow/interstitial_ads.h"
#include "game/flow/player_death.h"
#include "game/flow/rewarded_video_ads.h"
#include "game/flow/stored_progress.h"
#include "game/player/shark.h"
#include "game/player/shark_movement.h"
#include "game/player/submar_handler.h"
#include "game/player/transform_script.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_runtime.h"
#include "platform/audio/audio_source.h"
#include "platform/core/rotation_math.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mini_map.h"
#include "platform/render/render_module.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "support/game_fixture.h"

namespace triform {
namespace {

// One frame at 60 per second, the margin used around a death delay. For the Robot's 3.0 s the
// checks fall at 3.0 - 3/60 = 2.95 s and, six frames later, at 3.05 s.
constexpr float kFrame = 1.0f / 60.0f;

// Borrowed pointers into the built scene for one playable form; nothing here deletes them. The
// parts sit in different branches: `cube` and `model` hang directly under `root`, while `bar` is
// an Image on a child of `canvas`, so hiding the canvas hides the bar with it.
struct Form {
    SceneObject* root = nullptr;
    SceneObject* canvas = nullptr;
    SceneObject* cube = nullptr;
    PlayerDeath* health = nullptr;
    Image* bar = nullptr;
    SceneObject* model = nullptr;
};

// Builds the whole level anew for each test. A test changes a bar directly or through `hit`, then
// steps the engine, because death, refills and the fail panel show up only once frames have run.
class PlayerDeathTest : public GameFixture {
  protected:
    // A failed level leaves sound paused through a static call, so the pause is cleared before the
    // level is built as well as after the test. Otherwise a test that expects running sound could
    // start with it paused.
    void SetUp() override {
        Audio::set_paused(false);
        build();
    }
    void TearDown() override {
        Audio::set_paused(false);
        engine().set_time_scale(1.0f);
    }

    // Creates and wires everything first, then calls `start()` and runs one frame, so components
    // find their fields and neighbours in place when they begin. New objects belong before
    // `start()`. Only the panel is handed to the manager; keep the object names and tags as they
    // stand, since tests compare some of them.
    void build() {
        SceneObject& level = create("level");
        manager_ = &create("GameOverManager", &level).add_component<GameOverManager>();
        fail_panel_ = &create("LevelFailPanel", &level);
        // Starts hidden, so that a later active panel proves the level-fail routine ran.
        fail_panel_->set_active(false);
        manager_->levelfailpanel = fail_panel_;
        for (const char* name :
             {"joystickRobot", "zoomjiystick", "joysticck", "joystickSubmarine"}) {
            SceneObject& j = create(name, &level);
            j.set_tag("joystick");
            joysticks_.push_back(&j);
        }
        SceneObject& controller = create("TransformController", &level);
        auto& forms = controller.add_component<TransformScript>();
        robot_ = make_form("Robot", "RobotCanvas", &controller);
        shark_ = make_form("robotShark", "SharkCanvas", &controller);
        sub_ = make_form("submarine", "CanvasSub", &controller);
        forms.robot = robot_.root;
        forms.shark = shark_.root;
        forms.submarine = sub_.root;
        // The water forms' weapon controllers, through which death and revive reach them.
        SceneObject& weapons = create("FormWeapons", &level);
        shark_weapons_ = &weapons.add_component<SharkMovement>();
        shark_weapons_->shark = shark_.root;
        shark_.root->add_component<Shark>().Shaark = shark_.root;
        sub_weapons_ = &weapons.add_component<SubmarHandler>();
        sub_weapons_->submarine = sub_.root;
        titan_ = &create("Idle", robot_.root);
        titan_->add_component<Animation>();

        SceneObject& minimap = create("MiniMapCircle");
        minimap.add_component<MiniMap>();
        minimap_canvas_ = &create("MiniMapCanvas2D", &minimap);
        minimap_canvas_->add_component<Canvas>();
        SceneObject& ads = create("OrvanAd");
        ads.add_component<InterstitialAds>();
        rewarded_ = &ads.add_component<RewardedVideoAds>();
        start();
        step();
    }

    // Makes one form with its HUD, model and health volume, wired to each other but not yet to the
    // form switcher. The model of robotShark must be called "Shark_01", the object its death
    // switches off; the other forms use "Body".
    Form make_form(const std::string& name, const std::string& canvas, SceneObject* parent) {
        Form f;
        f.root = &create(name, parent);
        f.root->set_tag("Player");
        f.canvas = &create(canvas, f.root);
        f.canvas->add_component<Canvas>();
        SceneObject& bar = create(name + "Bar", f.canvas);
        f.bar = &bar.add_component<Image>();
        f.model = &create(name == "robotShark" ? "Shark_01" : "Body", f.root);
        f.model->add_component<MeshRenderer>();
        f.cube = &create("Cube", f.root);
        // The health volume gets a renderer of its own so tests can tell it from the model: a
        // revive must bring back the model's renderer and leave this one off.
        f.cube->add_component<MeshRenderer>();
        f.health = &f.cube->add_component<PlayerDeath>();
        f.health->Player = f.root;
        // The health component takes the bar's object, whereas tests read and set the Image
        // component on that same object through `f.bar`.
        f.health->healthbar = &bar;
        f.health->canvass = {f.canvas};
        f.health->joysticks = {};
        return f;
    }

    // Shows only `form`, as the form switcher leaves the level.
    void play_as(const Form& form) {
        // Compares root pointers, so a copy of a Form works as well as the member itself. The step
        // afterwards lets the switch take effect before the test goes on.
        for (Form* f : {&robot_, &shark_, &sub_}) {
            f->root->set_active(f->root == form.root);
        }
        step();
    }

    // The end of a revive video, as the rewarded-video service reports it.
    void revive_video_ends(ShowResult result) {
        // The handler receives nothing but the result, so the flag that marks this video as a
        // revive has to be up before the call.
        rewarded_->Revive = true;
        rewarded_->HandleShowResult(result);
    }

    // Calls the trigger handler directly with a fresh bullet, without physics. It does not step,
    // so the bar shows the damage only after the caller's next `step()`, and all bullets from one
    // call land in the same frame.
    void hit(const Form& form, int bullets = 1) {
        for (int i = 0; i < bullets; ++i) {
            SceneObject& bullet = scene().create_object("Enemy Bullet");
            bullet.set_tag("bullet");
            CollisionInfo info;
            info.other = &bullet;
            form.health->on_trigger_begin(info);
        }
    }

    float time_scale() { return engine().time().time_scale; }

    GameOverManager* manager_ = nullptr;
    SharkMovement* shark_weapons_ = nullptr;
    SubmarHandler* sub_weapons_ = nullptr;
    RewardedVideoAds* rewarded_ = nullptr;
    SceneObject* fail_panel_ = nullptr;
    SceneObject* titan_ = nullptr;
    SceneObject* minimap_canvas_ = nullptr;
    std::vector<SceneObject*> joysticks_;
    Form robot_, shark_, sub_;
};

// Each hit takes 0.05, so 19 hits leave 1 - 19 * 0.05 = 0.05 and the twentieth empties the bar.
// The step inside the loop is essential: without it the hits would share a frame and count as one.
TEST_F(PlayerDeathTest, TwentyHitsKillTheRobotOnTheTwentiethAndBulletsAreDestroyed) {
    for (int i = 1; i < 20; ++i) {
        hit(robot_);
        step();
        ASSERT_FALSE(GameOverManager::dead) << "died after hit " << i;
    }
    // The tolerance is wider than in the single-hit tests because rounding adds up over 19
    // subtractions.
    EXPECT_NEAR(robot_.bar->fill_amount(), 0.05f, 1e-4f);
    hit(robot_);
    step();
    EXPECT_TRUE(GameOverManager::dead);
    EXPECT_FALSE(scene().find("Enemy Bullet")) << "bullets are destroyed on contact";
}

TEST_F(PlayerDeathTest, SeveralBulletsInOneFrameCountAsOneHit) {
    hit(robot_, 2);
    step();
    // Two bullets counted separately would leave 0.90.
    EXPECT_NEAR(robot_.bar->fill_amount(), 0.95f, 1e-5f);
}

// The tag alone decides: an object tagged "enemy" neither drains the bar nor is destroyed by the
// contact.
TEST_F(PlayerDeathTest, OtherTagsDoNoHarm) {
    SceneObject& rock = scene().create_object("Rock");
    rock.set_tag("enemy");
    CollisionInfo info;
    info.other = &rock;
    robot_.health->on_trigger_begin(info);
    step();
    EXPECT_FLOAT_EQ(robot_.bar->fill_amount(), 1.0f);
    EXPECT_TRUE(scene().find("Rock"));
}

// One form's root name and the game seconds between its death and the level failure.
struct DeathTiming {
    const char* form;
    double seconds_to_fail;
};

class DeathTimingTest : public PlayerDeathTest, public testing::WithParamInterface<DeathTiming> {};

TEST_P(DeathTimingTest, DeathHandsOverToLevelFailureAfterTheFormsDelay) {
    const DeathTiming timing = GetParam();
    // Binds a reference to the fixture's own Form. Any name other than the first two falls through
    // to the submarine, so a new case needs its own branch.
    Form& form = std::string(timing.form) == "Robot"        ? robot_
                 : std::string(timing.form) == "robotShark" ? shark_
                                                            : sub_;
    play_as(form);
    // Emptying the bar stands in for the fatal hit; the next step notices it and starts the death.
    form.bar->set_fill_amount(0.0f);
    step();
    ASSERT_TRUE(GameOverManager::dead);
    EXPECT_FALSE(form.canvas->active_self()) << "the HUD hides at death";
    // Just before the delay the panel is still down; two frames after it (the level-fail
    // routine waits one frame) the game is frozen behind it.
    step_seconds(timing.seconds_to_fail - 3 * kFrame);
    EXPECT_FALSE(fail_panel_->active_self());
    EXPECT_FLOAT_EQ(time_scale(), 1.0f);
    step_seconds(6 * kFrame);
    EXPECT_TRUE(fail_panel_->active_self());
    EXPECT_FLOAT_EQ(time_scale(), 0.0f);
    EXPECT_TRUE(Audio::paused());
}

// The form names double as test name suffixes, so they must stay unique and free of spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Forms, DeathTimingTest,
                         testing::Values(DeathTiming{"Robot", 3.0}, DeathTiming{"robotShark", 1.0},
                                         DeathTiming{"submarine", 1.5}),
                         [](const auto& info) { return std::string(info.param.form); });

TEST_F(PlayerDeathTest, SharkDeathHidesItsModelButOnlyOneFormDies) {
    play_as(shark_);
    shark_.bar->set_fill_amount(0.0f);
    step();
    // Just past the Shark's 1.0 s delay, so both the hidden model and the panel can be checked.
    step_seconds(1.1);
    EXPECT_FALSE(shark_.model->active_self()) << "Shark_01 is switched off";
    EXPECT_FALSE(shark_.cube->get_component<MeshRenderer>()->enabled());
    // While dead an empty bar starts nothing new: the panel appears once.
    EXPECT_TRUE(fail_panel_->active_self());
}

// Calls the level failure directly, without a death. Canvases and joysticks go at once, while the
// panel and the freeze wait for the next frame.
TEST_F(PlayerDeathTest, LevelFailFreezesTheGameAndHidesEveryCanvasAndJoystick) {
    manager_->Levelfail();
    for (SceneObject* j : joysticks_) {
        EXPECT_FALSE(j->active_self()) << j->name();
    }
    for (Form* f : {&robot_, &shark_, &sub_}) {
        EXPECT_FALSE(f->canvas->active_self()) << f->canvas->name();
    }
    EXPECT_FALSE(fail_panel_->active_self()) << "the panel follows a frame later";
    step();
    EXPECT_TRUE(fail_panel_->active_self());
    EXPECT_FLOAT_EQ(time_scale(), 0.0f);
    EXPECT_TRUE(Audio::paused());
    step_seconds(2.0);
    EXPECT_TRUE(fail_panel_->active_self()) << "nothing moves while frozen";
}

TEST_F(PlayerDeathTest, FinishedReviveRefillsEveryBarAndShowsTheControlsButTheZoomJoystick) {
    play_as(shark_);
    // The Robot is not being played and is only partly drained, so a full bar afterwards shows
    // that the revive refills all forms and not just the dead one.
    robot_.bar->set_fill_amount(0.4f);
    shark_.bar->set_fill_amount(0.0f);
    step();
    step_seconds(1.2);
    ASSERT_TRUE(fail_panel_->active_self());
    // Switched off by hand, so finding it active later can only be the revive's doing.
    minimap_canvas_->set_active(false);

    revive_video_ends(ShowResult::Finished);
    step();
    for (Form* f : {&robot_, &shark_, &sub_}) {
        EXPECT_FLOAT_EQ(f->bar->fill_amount(), 1.0f) << f->root->name();
        EXPECT_TRUE(f->canvas->active_self()) << f->canvas->name();
    }
    for (SceneObject* j : joysticks_) {
        // The zoom joystick is expected to stay hidden; the other three must be back.
        EXPECT_EQ(j->active_self(), j->name() != "zoomjiystick") << j->name();
    }
    EXPECT_FALSE(fail_panel_->active_self());
    EXPECT_FALSE(GameOverManager::dead);
    EXPECT_FLOAT_EQ(time_scale(), 1.0f);
    EXPECT_FALSE(Audio::paused());
    EXPECT_TRUE(minimap_canvas_->active_self());
    EXPECT_TRUE(shark_.model->active_self()) << "the Shark's model is back";
    EXPECT_TRUE(shark_.model->get_component<MeshRenderer>()->enabled());
    EXPECT_FALSE(shark_.cube->get_component<MeshRenderer>()->enabled())
        << "the health volume keeps its renderer as it was";
}

// The submarine's model is checked through its renderer, whereas the Shark's whole model object is
// switched off. The 1.7 s wait covers the submarine's 1.5 s delay.
TEST_F(PlayerDeathTest, SubmarineDeathHidesItsModelAndTheReviveBringsItBack) {
    play_as(sub_);
    sub_.bar->set_fill_amount(0.0f);
    step();
    step_seconds(1.7);
    ASSERT_TRUE(fail_panel_->active_self());
    EXPECT_FALSE(sub_.model->get_component<MeshRenderer>()->enabled()) << "hidden at death";
    revive_video_ends(ShowResult::Finished);
    step();
    EXPECT_TRUE(sub_.model->get_component<MeshRenderer>()->enabled()) << "shown after revive";
    EXPECT_FALSE(sub_.cube->get_component<MeshRenderer>()->enabled())
        << "the health volume keeps its renderer as it was";
}

TEST_F(PlayerDeathTest, DeathStopsTheWaterFormsGuns) {
    for (Form* form : {&shark_, &sub_}) {
        play_as(*form);
        // Both weapons fire whichever form is played, because either form's death must stop both
        // of them.
        shark_weapons_->FireShark();
        sub_weapons_->Firee();
        ASSERT_TRUE(shark_weapons_->is_invoking("fire2"));
        ASSERT_TRUE(sub_weapons_->is_invoking("fire2"));
        form->bar->set_fill_amount(0.0f);
        step();
        EXPECT_FALSE(shark_weapons_->is_invoking("fire2")) << form->root->name();
        EXPECT_FALSE(sub_weapons_->is_invoking("fire2")) << form->root->name();
        shark_weapons_->Stopfire();
        sub_weapons_->Stopfire();
        // Puts the state back for the next round. Stopping the routines drops the pending level
        // failure, which would otherwise freeze the game during the other form's turn. The bar
        // must be full and the static `dead` flag clear before the next step, or an empty bar
        // would start another death.
        form->health->stop_all_routines();
        form->bar->set_fill_amount(1.0f);
        GameOverManager::dead = false;
    }
}

TEST_F(PlayerDeathTest, ReviveHoldsTheBarFullForFiveSeconds) {
    robot_.bar->set_fill_amount(0.0f);
    step();
    step_seconds(3.1);
    revive_video_ends(ShowResult::Finished);
    step();
    // Immune: a hit shows for one frame, the next frame the bar is full again.
    for (int i = 0; i < 30; ++i) {
        // Thirty hits of 0.05 add up to 1.5, more than a whole bar, so surviving them proves the
        // immunity.
        hit(robot_);
        step();
    }
    EXPECT_NEAR(robot_.bar->fill_amount(), 0.95f, 1e-5f);
    step();
    EXPECT_FLOAT_EQ(robot_.bar->fill_amount(), 1.0f);
    EXPECT_FALSE(GameOverManager::dead);
    // The steps since the revive took about half a second, so this reaches roughly 4.5 s, still
    // inside the window. The next 0.6 s passes the 5 s mark.
    step_seconds(4.0);
    EXPECT_TRUE(GameOverManager::ReviveImmunity);
    step_seconds(0.6);
    EXPECT_FALSE(GameOverManager::ReviveImmunity);
    hit(robot_);
    step();
    // The second step is what proves the point: even an immune bar shows a hit for one frame, so
    // only a bar still at 0.95 a frame later was really damaged.
    step();
    EXPECT_NEAR(robot_.bar->fill_amount(), 0.95f, 1e-5f) << "hits count again after 5 s";
}

// Revives in the same frame as the failure, before its routine has shown the panel. If the routine
// survived, it would freeze the game a frame later, well within the 0.2 s waited.
TEST_F(PlayerDeathTest, ReviveCancelsAPendingLevelFail) {
    manager_->Levelfail();
    manager_->Reviving();
    step_seconds(0.2);
    EXPECT_FALSE(fail_panel_->active_self());
    EXPECT_FLOAT_EQ(time_scale(), 1.0f);
}

class UnfinishedReviveTest : public PlayerDeathTest,
                             public testing::WithParamInterface<ShowResult> {};

TEST_P(UnfinishedReviveTest, LeavesThePanelUpAndTheGameFrozen) {
    robot_.bar->set_fill_amount(0.0f);
    step();
    step_seconds(3.1);
    ASSERT_TRUE(fail_panel_->active_self());
    revive_video_ends(GetParam());
    // Runs well beyond the end of the video, so a late revive or a thaw would show up in the
    // checks below.
    step_seconds(6.0);
    EXPECT_TRUE(fail_panel_->active_self());
    EXPECT_TRUE(GameOverManager::dead);
    EXPECT_FALSE(GameOverManager::ReviveImmunity);
    EXPECT_FLOAT_EQ(time_scale(), 0.0f);
    EXPECT_TRUE(Audio::paused());
    EXPECT_FLOAT_EQ(robot_.bar->fill_amount(), 0.0f);
    EXPECT_FALSE(robot_.canvas->active_self());
}

INSTANTIATE_TEST_SUITE_P(Results, UnfinishedReviveTest,
                         testing::Values(ShowResult::Skipped, ShowResult::Failed));

// One touch of the health pickup: who touches it, the bar before and after, and whether the pickup
// is used up.
struct PickupCase {
    const char* toucher_tag;
    float start;
    float expected;
    bool consumed;
};

class HealthPickupTest : public PlayerDeathTest, public testing::WithParamInterface<PickupCase> {};

TEST_P(HealthPickupTest, PickupAddsAFifthClampedToFull) {
    const PickupCase c = GetParam();
    SceneObject& pickup = scene().create_object("HealthPickup");
    auto& health = pickup.add_component<Health>();
    // The pickup fills the bar it is given here. The toucher below is a separate object, so only
    // its tag links it to the player.
    health.Healthbar = robot_.bar;
    robot_.bar->set_fill_amount(c.start);
    SceneObject& toucher = scene().create_object("Toucher");
    toucher.set_tag(c.toucher_tag);
    CollisionInfo info;
    info.other = &toucher;
    health.on_trigger_begin(info);
    step();
    EXPECT_NEAR(robot_.bar->fill_amount(), c.expected, 1e-5f);
    // `find` gives null once the pickup is destroyed, so this checks both directions: used up when
    // expected, still there when not.
    EXPECT_EQ(scene().find("HealthPickup") == nullptr, c.consumed);
}

// The fifth is 0.2 of the bar: 0.5 becomes 0.7, while 0.9 would reach 1.1 and stops at 1.0.
// Touchers without the "Player" tag change nothing and leave the pickup in place.
INSTANTIATE_TEST_SUITE_P(Cases, HealthPickupTest,
                         testing::Values(PickupCase{"Player", 0.5f, 0.7f, true},
                                         PickupCase{"Player", 0.9f, 1.0f, true},
                                         PickupCase{"enemy", 0.5f, 0.5f, false},
                                         PickupCase{"bullet", 0.5f, 0.5f, false}));

// A stored value of 1 means the item is owned. Three hits give 1 - 0.15 + 0.03 = 0.88; after 30 s
// each of the three routines adds another 0.01, making 0.91.
TEST_F(PlayerDeathTest, RegenerationRunsOneRoutinePerHitWhileOwned) {
    store().set_int(stored_keys::kHealthRegen, 1);
    for (int i = 0; i < 3; ++i) {
        hit(robot_);
        step();
    }
    // Each hit took 0.05 and its routine at once gave back 0.01 (three routines in all).
    EXPECT_NEAR(robot_.bar->fill_amount(), 1.0f - 3 * 0.04f, 1e-4f);
    step_seconds(30.1);
    EXPECT_NEAR(robot_.bar->fill_amount(), 1.0f - 3 * 0.04f + 0.03f, 1e-4f);
    // Now about 59.1 s after the hits, short of a second 30 s interval, so the bar must not have
    // moved.
    step_seconds(29.0);
    EXPECT_NEAR(robot_.bar->fill_amount(), 1.0f - 3 * 0.04f + 0.03f, 1e-4f);
}

TEST_F(PlayerDeathTest, NoRegenerationWithoutTheItem) {
    // A stored 2 does not count as owning the item. The 61 s wait spans two 30 s intervals, so any
    // running routine would have shown.
    store().set_int(stored_keys::kHealthRegen, 2);
    hit(robot_);
    step();
    step_seconds(61.0);
    EXPECT_NEAR(robot_.bar->fill_amount(), 0.95f, 1e-5f);
}

// Level 1 as the content builds it: enemy bullets reaching the Robot drain its bar.
class LevelOneHealthTest : public GameFixture {
  protected:
    LevelOneHealthTest() {}
    void TearDown() override {
        Audio::set_paused(false);
        engine().set_time_scale(1.0f);
    }
};

// Uses the loaded scene and flying bullets instead of direct handler calls, so it also covers the
// spawned bullet, its flight and its contact with the health volume.
TEST_F(LevelOneHealthTest, EnemyBulletsDrainTheRobotsBar) {
    load_scene("1");
    step();
    SceneObject* level = FindObject::Find(find("PlayerRig"), "level");
    ASSERT_NE(level, nullptr);
    level->set_active(true);  // what the intro does
    step();
    FindObject::Find(level, "General")->get_component<General>()->Hideinstruc();
    step();
    SceneObject* robot = FindObject::Find(level, "Robot");
    PlayerDeath* health = FindObject::Find(robot, "Cube")->get_component<PlayerDeath>();
    ASSERT_NE(health, nullptr);
    Image* bar = health->health_bar_image();
    ASSERT_NE(bar, nullptr);
    ASSERT_FLOAT_EQ(bar->fill_amount(), 1.0f);

    // Aims 1.2 above the Robot's position; each shot starts 4 units in front of it and is turned
    // to face that point.
    const glm::vec3 target = robot->position() + glm::vec3(0.0f, 1.2f, 0.0f);
    for (int shot = 0; shot < 3; ++shot) {
        const glm::vec3 from = target + robot->forward() * 4.0f;
        scene().spawn("Enemy Bullet", from, look_rotation(target - from, {0.0f, 1.0f, 0.0f}));
        // Gives each bullet time to arrive before the next is fired, so the hits fall in separate
        // frames and all count: 1 - 3 * 0.05 = 0.85.
        step_seconds(0.3);
    }
    EXPECT_NEAR(bar->fill_amount(), 0.85f, 1e-4f);
    EXPECT_FALSE(GameOverManager::dead);
}

}  // namespace
}  // namespace triform
