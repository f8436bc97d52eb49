// The Robot's weapons, punch, jump, shown body and gun, and the sniper zoom mode, in a small
// level with real physics and simulated time.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/common/find_object.h"
#include "game/controls/joystick.h"
#include "game/controls/joystickmouse.h"
#include "game/enemies/enemy_script.h"
#include "game/flow/game_over_manager.h"
#include "game/player/robot_handler.h"
#include "game/player/transform_script.h"
#include "game/player/water_trigger.h"
#include "platform/audio/audio_source.h"
#include "platform/core/rotation_math.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/character_motor.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "robot_anim_probe.h"
#include "support/game_fixture.h"

namespace triform {
namespace {

// One frame of run_until, about 0.0167 s. The margins around expected times have to be wider than
// this.
constexpr float kFrame = 1.0f / 60.0f;

// A level with the three bodies under one mover, the Robot HUD and the zoom rig.
class RobotHandlerTest : public GameFixture {
  protected:
    // Loads the templates this fixture spawns from. The engine gets a raw pointer while templates_
    // keeps the ownership; if loading fails, the errors are reported and the engine keeps the
    // content it had.
    RobotHandlerTest() {
        std::vector<std::string> errors;
        templates_ = ContentCatalog::open(TRIFORM_TEST_DATA_DIR "/game/robot/content", errors);
        EXPECT_TRUE(templates_ != nullptr) << testing::PrintToString(errors);
        if (templates_) {
            engine().set_content(templates_.get());
        }
        TransformScript::n = 0;  // keeps the joystick's own animation picks out of the way
    }

    // Creates the holder with its four gun models, which are left active. That lets a test tell
    // "models untouched", where four are shown, from "one gun chosen".
    SceneObject& body_with_guns(std::string name, SceneObject& parent) {
        SceneObject& body = create(std::move(name), &parent);
        SceneObject& holder = create("GunHolder", &body);
        for (const char* gun : {"Assault Rifle", "Heavy Gun", "Rail Gun", "Plasma Gun"}) {
            create(gun, &holder);
        }
        return body;
    }

    SceneObject& with_button(std::string name, SceneObject& parent) {
        SceneObject& object = create(std::move(name), &parent);
        object.add_component<Button>();
        return object;
    }

    // A cool-down cover: it starts hidden, and its radial fill is what the cool-down test reads as
    // remaining time.
    SceneObject& overlay(std::string name, SceneObject& parent) {
        SceneObject& object = create(std::move(name), &parent);
        object.add_component<Image>().fill_method = FillMethod::Radial360;
        object.set_active(false);
        return object;
    }

    // Builds the level; `robot` is the stored "curRobot" shown before the scene starts.
    void build(const std::string& stored_robot = "Titan", const std::string& stored_gun = "") {
        // Both keys are written before the scene starts, so the first frames already see the
        // chosen robot and gun.
        store().set_string("curRobot", stored_robot);
        store().set_string("curGun", stored_gun);

        SceneObject& ground = create("Ground");
        // The box is 1 high and centred at -0.5, which puts its top at y = 0. The rig starts 0.05
        // above that and settles during the first half second.
        ground.set_position({0.0f, -0.5f, 0.0f});
        ground.add_component<BoxCollider>().size = {200.0f, 1.0f, 200.0f};

        level_ = &create("level");
        rig_ = &create("Robot", level_);
        rig_->set_tag("Player");
        rig_->set_position({0.0f, 0.05f, 0.0f});
        auto& mover = rig_->add_component<CharacterController>();
        mover.center = {0.0f, 1.0f, 0.0f};
        auto& motor = rig_->add_component<CharacterMotor>();
        motor.gravity = 60.0f;  // brings the body down before the landing shock

        SceneObject& titan = body_with_guns("Idle", *rig_);
        // Titan is driven by named clips, while the other two bodies have a state animator. A test
        // therefore asks clip_playing for Titan and in_state for the others.
        add_clip_player(titan, {"idle", "kick", "jumpup", "jumpdown", "shootidle"});
        for (const char* name : {"SciFiWarriorHP", "Robot1"}) {
            SceneObject& body = body_with_guns(name, *rig_);
            add_state_animator(body, {"Idle", "Punch", "Jump", "ShootIdle"});
        }
        SceneObject* defender = rig_->find_child("SciFiWarriorHP");
        // The handler hangs its gun placeholder under the chest at the place of group5. The two
        // have different local positions, so a placeholder left at the chest's own origin would be
        // noticed.
        SceneObject& chest = create("Chest", defender);
        chest.set_local_position({0.0f, 1.5f, 0.0f});
        SceneObject& guns = create("group5", defender);
        guns.set_local_position({0.3f, 1.4f, 0.2f});
        // Only the stored robot's body starts active; names without a mapping of their own fall
        // back to Titan's.
        for (SceneObject* body : {rig_->find_child("Idle"), defender, rig_->find_child("Robot1")}) {
            body->set_active(body->name() == body_name(stored_robot));
        }

        SceneObject& gunpoint = create("gunpoint", rig_);
        gunpoint.set_local_position({0.5f, 1.5f, 1.0f});
        SceneObject& missile_point = create("misslepoint", rig_);
        missile_point.set_local_position({-0.5f, 2.0f, 0.5f});
        SceneObject& zoom_point = create("zoomfirepoint", rig_);
        zoom_point.set_local_position({0.0f, 1.8f, 1.2f});
        // Starts hidden because zoom mode switches it on and leaving zoom mode switches it off
        // again.
        zoom_point.set_active(false);

        SceneObject& canvas = create("RobotCanvas", level_);
        stick_ = &create("joystickRobot", &canvas);
        stick_->set_tag("joystick");
        stick_->add_component<joystick>().player = {rig_->ref()};
        // The stick carries both a touch and a mouse component, from which the handler has to
        // choose on its first frame.
        stick_->add_component<joystickmouse>();
        SceneObject& normal = create("normalcontrols", &canvas);
        SceneObject& jump_button = with_button("jumpbtn", normal);
        SceneObject& punch_button = with_button("punchbtn", normal);
        SceneObject& missile_button = with_button("missleBtnactive", normal);
        SceneObject& missile_overlay = overlay("misslebtndisable", missile_button);
        SceneObject& laser_button = with_button("laserbtnactive", normal);
        SceneObject& laser_overlay = overlay("laserbtndisable", laser_button);
        SceneObject& zoom_button = with_button("zoombtn", canvas);
        SceneObject& zoomout_button = with_button("zoomoutbtn", canvas);
        zoomout_button.set_active(false);
        SceneObject& zoom_controls = create("zoomcontrols", &canvas);
        // Carries the same tag as the normal stick, but stays out of play until its inactive
        // parent is shown by zoom mode.
        create("zoomjiystick", &zoom_controls).set_tag("joystick");
        zoom_controls.set_active(false);
        SceneObject& zoom_joystick = create("zoomJoystickHint", &canvas);
        SceneObject& move_joystick = create("morviJoystick", &canvas);
        create("TouchPad", level_);

        SceneObject& zoom_camera = create("ZoomCamera", level_);
        zoom_camera.set_active(false);
        SceneObject& main_camera = create("MainCamera", level_);

        // Effects start hidden, so a test that finds one active knows that the handler switched it
        // on.
        auto effect = [&](const char* name) -> SceneObject& {
            SceneObject& object = create(name, level_);
            object.set_active(false);
            return object;
        };
        // With playOnAwake off, none of these sources starts by itself when the scene does.
        auto sound = [&](const char* name, SceneObject* parent) -> SceneObject& {
            SceneObject& object = create(name, parent);
            object.add_component<AudioSource>().playOnAwake = false;
            return object;
        };
        // The walking sounds sit in a root object of their own and not under the level, which is
        // why the zoom test looks them up through the scene.
        SceneObject& sounds = create("sounds");
        sound("run", &sounds);
        SceneObject& walk = sound("waalk", &sounds);

        SceneObject& handler_object = create("RobotHandler", level_);
        // Added after the objects it refers to exist. The fields robot, robot2 and robot3 are left
        // out of the links below on purpose for the tests: the handler fills them on its first
        // frame.
        handler_ = &handler_object.add_component<RobotHandler>();
        RobotHandler& h = *handler_;
        h.frontjstick = stick_;
        h.parentrobot = rig_;
        h.gunpoint = &gunpoint;
        h.punchcube = &effect("punchcube");
        h.stuntcube = &effect("stuntcube");
        h.ringeffect = &effect("ringeffect");
        h.punchRingeffect = &effect("punchRingeffect");
        h.jumpbtn = &jump_button;
        h.punchbtn = &punch_button;
        h.punchsound = &sound("punchsound", level_);
        h.jumpsound = &sound("jumpsound", level_);
        h.missel = {"Robot Missile"};
        h.misselSound = &sound("misselSound", level_);
        h.misslepoint = &missile_point;
        h.missleBtnactive = &missile_button;
        h.misslebtndisable = &missile_overlay;
        h.lazer = {"Robot Laser"};
        h.laserbtnactive = &laser_button;
        h.laserbtndisable = &laser_overlay;
        h.walksound = walk.get_component<AudioSource>();
        h.normalcontrols = &normal;
        h.zoomcontrols = &zoom_controls;
        h.zoombtn = &zoom_button;
        h.zoomoutbtn = &zoomout_button;
        h.zoomJoystick = &zoom_joystick;
        h.morviJoystick = &move_joystick;
        h.zoomcam = &zoom_camera;
        h.bakicamry = &main_camera;
        h.zoomfirepoint = &zoom_point;

        start();
        step_seconds(0.5);  // first frames run and the body settles on the ground
        // Run once the bodies are known, so that zoomgun refers to the shown body's holder before
        // a test enters zoom mode.
        handler_->ActivateCurGun();
    }

    // Maps the stored robot name to the name of its body object. Anything other than Defender or
    // Destroyer gives Titan's "Idle".
    static std::string body_name(const std::string& stored_robot) {
        if (stored_robot == "Defender") {
            return "SciFiWarriorHP";
        }
        if (stored_robot == "Destroyer") {
            return "Robot1";
        }
        return "Idle";
    }

    // Creates a tagged enemy with 100 health that loses 10 per hit and has a bar to read. It is
    // made while the scene is running, so tests may step a frame before striking it.
    EnemyScript& enemy_at(const glm::vec3& position, const std::string& name = "Enemy") {
        SceneObject& enemy = scene().create_object(name);
        enemy.set_tag("enemy");
        enemy.set_position(position);
        SceneObject& bar = scene().create_object("HealthBar", &enemy);
        bar.add_component<Image>();
        auto& script = enemy.add_component<EnemyScript>();
        script.enemyhealthbar = &bar;
        script.enemyhealth = 100.0f;
        script.decreaseHealth = 10.0f;
        return script;
    }
    static float bar_fill(const EnemyScript& enemy) {
        return enemy.enemyhealthbar->get_component<Image>()->fill_amount();
    }

    // Advances to `seconds` after `since` (scaled time), frame by frame.
    void run_until(double since, double seconds) {
        while (engine().time().time < since + seconds) {
            step(kFrame);
        }
    }
    double now() { return engine().time().time; }

    // Looks at root objects only and compares the full name, so callers pass the "(Clone)" ending
    // that spawned copies carry.
    int count(const std::string& copy_name) {
        int n = 0;
        for (SceneObject* root : scene().roots()) {
            n += root->name() == copy_name ? 1 : 0;
        }
        return n;
    }
    // Gives the first match in root order, or null when there is no such copy.
    SceneObject* first(const std::string& copy_name) {
        for (SceneObject* root : scene().roots()) {
            if (root->name() == copy_name) {
                return root;
            }
        }
        return nullptr;
    }

    bool stick_enabled() { return stick_->get_component<joystick>()->enabled(); }
    // Reads whether the component is enabled, which is how punch and jump lock their buttons.
    // Weapon cool-downs use the separate interactable flag.
    bool button_enabled(const char* name) {
        return FindObject::Find(level_, name)->get_component<Button>()->enabled();
    }
    SceneObject* named(const char* name) { return FindObject::Find(level_, name); }
    // Looks below the rig, whereas named searches the whole level.
    SceneObject* body(const char* name) { return rig_->find_child(name); }

    std::unique_ptr<ContentCatalog> templates_;
    SceneObject* level_ = nullptr;
    SceneObject* rig_ = nullptr;
    SceneObject* stick_ = nullptr;
    RobotHandler* handler_ = nullptr;
};

// The body links were never set in build, so finding them here proves the lookup by the handler.
// Exactly one of the two joystick components stays enabled.
TEST_F(RobotHandlerTest, FirstFramePublishesAndPicksTheTouchJoystick) {
    build("Defender");
    EXPECT_EQ(RobotHandler::robotHandler.get(), handler_);
    EXPECT_EQ(handler_->robot.get(), body("Idle"));
    EXPECT_EQ(handler_->robot2.get(), body("SciFiWarriorHP"));
    EXPECT_EQ(handler_->robot3.get(), body("Robot1"));
    EXPECT_TRUE(stick_enabled());
    EXPECT_FALSE(stick_->get_component<joystickmouse>()->enabled());
    SceneObject* placeholder = handler_->Robot2GunsPlaceholder.get();
    ASSERT_NE(placeholder, nullptr);
    // The placeholder's parent is the chest, but its world position is that of the gun group. It
    // thus follows the chest when the body turns and still marks where the guns belong.
    EXPECT_EQ(placeholder->parent(), body("SciFiWarriorHP")->find_child("Chest"));
    EXPECT_LT(glm::distance(placeholder->position(),
                            body("SciFiWarriorHP")->find_child("group5")->position()),
              1e-4f);
}

TEST_F(RobotHandlerTest, RifleFiresEveryFifteenHundredthsUntilStopped) {
    build("Titan", "Rail Gun");  // the stored gun does not change the normal-mode bullet
    const glm::vec3 muzzle = handler_->gunpoint->position();
    const double t0 = now();
    handler_->Firee();
    run_until(t0, 0.03);
    // The first shot falls about 0.06 s after Firee, so at 0.03 s nothing has been fired.
    EXPECT_EQ(count("Assault Rifle Bullet(Clone)"), 0);
    // With shots at 0.06, 0.21, 0.36, 0.51, 0.66 and 0.81 s, the counts are 1 at 0.13, 2 at 0.28,
    // 3 at 0.43 and 6 at 0.88. The times lie between shots, so a frame of overshoot does not
    // change the result.
    const int expected_by_time[][2] = {{13, 1}, {28, 2}, {43, 3}, {88, 6}};
    for (const auto& [hundredths, shots] : expected_by_time) {
        run_until(t0, hundredths / 100.0);
        EXPECT_EQ(count("Assault Rifle Bullet(Clone)"), shots) << "at " << hundredths;
        EXPECT_EQ(count("MuzzleFlash(Clone)"), shots) << "at " << hundredths;
    }
    EXPECT_EQ(count("Rail Gun Bullet(Clone)"), 0);
    SceneObject* bullet = first("Assault Rifle Bullet(Clone)");
    ASSERT_NE(bullet, nullptr);
    // The first bullet is about 0.8 s old here and still expected at the muzzle: bullets from this
    // test content stay where they were spawned, so the check shows the spawn point.
    EXPECT_LT(glm::distance(bullet->position(), muzzle), 1e-4f);
    EXPECT_EQ(bullet->tag(), "playerbullet");

    handler_->Stopfire();
    run_until(t0, 1.6);
    // The flashes from this content are still there at 1.6 s, so their number is the number of
    // shots fired, even after bullets have gone.
    EXPECT_EQ(count("MuzzleFlash(Clone)"), 6);
    // Each bullet lasts 1 s: only the shots of 0.66 s and 0.81 s are still in flight.
    EXPECT_EQ(count("Assault Rifle Bullet(Clone)"), 2);
    // The last bullet, from 0.81 s, ends at 1.81 s, so nothing is left by 1.85.
    run_until(t0, 1.85);
    EXPECT_EQ(count("Assault Rifle Bullet(Clone)"), 0);
}

TEST_F(RobotHandlerTest, StopfireBeforeTheFirstShotFiresNothing) {
    build();
    handler_->Firee();
    // 0.02 s is before the first shot at about 0.06 s, so stopping has to cancel a shot that is
    // already scheduled.
    step(0.02f);
    handler_->Stopfire();
    step_seconds(0.5);
    EXPECT_EQ(count("MuzzleFlash(Clone)"), 0);
}

TEST_F(RobotHandlerTest, TwoFireeCallsRunTwoSeriesAndOneStopfireEndsBoth) {
    build();
    const double t0 = now();
    handler_->Firee();
    handler_->Firee();
    run_until(t0, 0.43);
    // Each series has fired three times by 0.43 s, which gives 3 + 3 = 6. The count staying at 6
    // after the stop shows that neither series goes on.
    EXPECT_EQ(count("MuzzleFlash(Clone)"), 6);
    handler_->Stopfire();
    step_seconds(0.5);
    EXPECT_EQ(count("MuzzleFlash(Clone)"), 6);
}

// A weapon with a 15 s cool-down shown on its button.
struct CooldownCase {
    const char* weapon;
    bool laser;  // else the missile
    const char* copy;
    const char* spawn_point;
    const char* button;
    const char* overlay;
    // Seconds until the spawned copy is gone, counted from the shot.
    double lifetime;
    double joystick_frozen;  // 0: the joystick stays free
};
// gtest finds this overload by the parameter's type and uses it in messages, where a plain struct
// would appear as raw bytes.
void PrintTo(const CooldownCase& c, std::ostream* out) {
    *out << '"' << c.weapon << '"';
}

class RobotCooldownTest : public RobotHandlerTest,
                          public testing::WithParamInterface<CooldownCase> {
  protected:
    // Lets one test body drive both weapons by choosing the handler method from the row.
    void shoot(const CooldownCase& c) {
        c.laser ? handler_->laserShoot() : handler_->misselShoot();
    }
};

// Follows one shot through its life: the copy appears at once, a second call is ignored, the copy
// goes at its lifetime, the cover's fill runs down and the weapon works again after 15 s. All
// times are measured from the same t0.
TEST_P(RobotCooldownTest, SpawnsThenRechargesForFifteenSeconds) {
    const CooldownCase& c = GetParam();
    build();
    SceneObject* button = named(c.button);
    SceneObject* cover = named(c.overlay);
    const glm::vec3 origin = named(c.spawn_point)->position();
    const double t0 = now();
    shoot(c);

    SceneObject* copy = first(c.copy);
    ASSERT_NE(copy, nullptr);
    EXPECT_LT(glm::distance(copy->position(), origin), 1e-4f);
    EXPECT_TRUE(cover->active_self());
    EXPECT_FALSE(button->get_component<Button>()->interactable);
    // Firing the laser freezes the joystick at once, while the missile, with 0 in the table,
    // leaves it free.
    EXPECT_EQ(stick_enabled(), c.joystick_frozen == 0.0);

    run_until(t0, 1.0);
    shoot(c);  // during the cool-down: nothing
    EXPECT_EQ(count(c.copy), 1);

    float last_fill = cover->get_component<Image>()->fill_amount();
    EXPECT_LT(last_fill, 1.0f);
    // The copy is checked 0.05 s before and after its lifetime: 3.95 and 4.05 s for the missile,
    // 1.95 and 2.05 s for the laser.
    run_until(t0, c.lifetime - 0.05);
    EXPECT_EQ(count(c.copy), 1);
    if (c.joystick_frozen > 0.0) {
        run_until(t0, c.joystick_frozen - 0.05);
        EXPECT_FALSE(stick_enabled());
    }
    run_until(t0, c.lifetime + 0.05);
    EXPECT_EQ(count(c.copy), 0);
    if (c.joystick_frozen > 0.0) {
        run_until(t0, c.joystick_frozen + 0.05);
        EXPECT_TRUE(stick_enabled());
    }

    // The overlay's radial fill runs down while the weapon recharges.
    for (double t : {5.0, 7.5, 10.0, 14.9}) {
        run_until(t0, t);
        const float fill = cover->get_component<Image>()->fill_amount();
        EXPECT_LT(fill, last_fill) << c.weapon << " at " << t;
        EXPECT_NEAR(fill, 1.0 - t / 15.0, 0.01) << c.weapon << " at " << t;
        EXPECT_TRUE(cover->active_self());
        EXPECT_FALSE(button->get_component<Button>()->interactable);
        last_fill = fill;
    }
    // At 14.9 s the weapon is still recharging and the first copy is long gone, so a count of 0
    // shows that this call spawned nothing.
    shoot(c);
    EXPECT_EQ(count(c.copy), 0);

    run_until(t0, 15.05);
    EXPECT_FALSE(cover->active_self());
    EXPECT_TRUE(button->get_component<Button>()->interactable);
    EXPECT_TRUE(stick_enabled());
    shoot(c);
    EXPECT_EQ(count(c.copy), 1);
}

// The weapon names have no spaces, so they serve as gtest parameter names unchanged.
INSTANTIATE_TEST_SUITE_P(
    Weapons, RobotCooldownTest,
    testing::Values(CooldownCase{"missile", false, "Robot Missile(Clone)", "misslepoint",
                                 "missleBtnactive", "misslebtndisable", 4.0, 0.0},
                    CooldownCase{"laser", true, "Robot Laser(Clone)", "gunpoint", "laserbtnactive",
                                 "laserbtndisable", 2.0, 2.0}),
    [](const testing::TestParamInfo<CooldownCase>& info) { return info.param.weapon; });

// The punch of each body: when it lands and when it frees the controls.
struct PunchCase {
    const char* robot;
    // Seconds from Punch to the hit. The controls come back 1.5 s later for each body: 1.1 + 1.5 =
    // 2.6 for Titan and 0.7 + 1.5 = 2.2 for the other two.
    double lands;
    double frees;
};
void PrintTo(const PunchCase& c, std::ostream* out) {
    *out << '"' << c.robot << '"';
}

class RobotPunchTest : public RobotHandlerTest, public testing::WithParamInterface<PunchCase> {};

// Checks 0.03 s before and after each of the two moments, which is wider than one frame, so a blow
// or an unlock that comes early or late is caught.
TEST_P(RobotPunchTest, StrikesEnemiesUnderThreeUnitsAndLocksTheControls) {
    const PunchCase& c = GetParam();
    build(c.robot);
    const glm::vec3 player = rig_->position();
    EnemyScript& near = enemy_at(player + glm::vec3{2.9f, 0.0f, 0.0f}, "Near");
    // Stands exactly 3.0 away and must not be hurt, so the reach is a strict "less than". The
    // neighbours at 2.9 and 3.1 show the two clear cases.
    EnemyScript& edge = enemy_at(player + glm::vec3{0.0f, 0.0f, -3.0f}, "Edge");
    EnemyScript& far = enemy_at(player + glm::vec3{-3.1f, 0.0f, 0.0f}, "Far");
    // Gives the new enemies a frame before the punch begins.
    step();

    const double t0 = now();
    handler_->Punch();
    EXPECT_FALSE(stick_enabled());
    EXPECT_FALSE(button_enabled("punchbtn"));
    EXPECT_FALSE(button_enabled("jumpbtn"));

    run_until(t0, c.lands - 0.03);
    EXPECT_EQ(near.enemyhealth, 100.0f);

    run_until(t0, c.lands + 0.03);
    // A punch counts as eight hits of 10, which leaves 20 health. The bar loses 0.13 per hit, as
    // the landing test shows with 0.87 after one, so eight hits come to 1.04 and the fill stops at
    // 0.
    EXPECT_EQ(near.enemyhealth, 100.0f - 8 * 10.0f);
    EXPECT_FLOAT_EQ(bar_fill(near), 0.0f);
    EXPECT_EQ(edge.enemyhealth, 100.0f);
    EXPECT_FLOAT_EQ(bar_fill(edge), 1.0f);
    EXPECT_EQ(far.enemyhealth, 100.0f);
    EXPECT_TRUE(named("punchcube")->active_self());

    run_until(t0, c.frees - 0.03);
    EXPECT_FALSE(stick_enabled());
    EXPECT_FALSE(button_enabled("punchbtn"));
    EXPECT_FALSE(button_enabled("jumpbtn"));
    run_until(t0, c.frees + 0.03);
    EXPECT_TRUE(stick_enabled());
    EXPECT_TRUE(button_enabled("punchbtn"));
    EXPECT_TRUE(button_enabled("jumpbtn"));
    EXPECT_FALSE(named("punchcube")->active_self());
    EXPECT_FALSE(named("punchRingeffect")->active_self());
}

INSTANTIATE_TEST_SUITE_P(Bodies, RobotPunchTest,
                         testing::Values(PunchCase{"Titan", 1.1, 2.6},
                                         PunchCase{"Defender", 0.7, 2.2},
                                         PunchCase{"Destroyer", 0.7, 2.2}),
                         [](const testing::TestParamInfo<PunchCase>& info) {
                             return info.param.robot;
                         });

TEST_F(RobotHandlerTest, PunchPlaysTheBodysAnimations) {
    build("Titan");
    const SceneObject& titan = *body("Idle");
    handler_->Punch();
    step();
    EXPECT_TRUE(clip_playing(titan, "kick"));
    // Titan's controls come free at 2.6 s, so after 2.7 s the body should be back in its idle
    // clip.
    step_seconds(2.7);
    EXPECT_TRUE(clip_playing(titan, "idle"));
}

// Follows a jump through its phases: a scripted climb until about 0.8 s, a fall under the motor's
// gravity, the landing shock at about 1.75 s and the return of the buttons by 2.53 s.
TEST_F(RobotHandlerTest, JumpClimbsThenFallsBackUnderTheMotorsGravity) {
    build("Titan");
    const SceneObject& titan = *body("Idle");
    const glm::vec3 start = rig_->position();
    const double t0 = now();
    handler_->Jump();
    EXPECT_TRUE(RobotHandler::fazooltareen);
    EXPECT_TRUE(handler_->jumpimg);
    EXPECT_TRUE(clip_playing(titan, "jumpup"));

    run_until(t0, 0.4);
    // Half way through the climb the body is half way up: 16 units in 0.8 s is 20 per second, so
    // 0.4 s gives 8. The forward movement of 4 units in the same time is 5 per second.
    EXPECT_NEAR(rig_->position().y - start.y, 8.0f, 0.4f);
    EXPECT_FALSE(stick_enabled());
    EXPECT_FALSE(button_enabled("jumpbtn"));
    EXPECT_FALSE(button_enabled("punchbtn"));

    // The climb flag is still set at 0.78 s and cleared at 0.82 s, which brackets the end of the
    // climb.
    run_until(t0, 0.78);
    EXPECT_TRUE(RobotHandler::fazooltareen);
    run_until(t0, 0.82);
    EXPECT_FALSE(RobotHandler::fazooltareen);
    EXPECT_FALSE(handler_->j);
    const glm::vec3 top = rig_->position();
    EXPECT_NEAR(top.y - start.y, 16.0f, 0.4f);
    EXPECT_NEAR(top.z - start.z, 4.0f, 0.1f);
    // The controller has to be enabled again here, since the fall that follows depends on it and
    // the motor.
    EXPECT_TRUE(rig_->get_component<CharacterController>()->enabled());

    run_until(t0, 1.0);
    EXPECT_LT(rig_->position().y, top.y);  // falling
    run_until(t0, 1.3);
    EXPECT_TRUE(clip_playing(titan, "jumpdown"));

    // Falling 16 units at 60 takes about the square root of 32 / 60, or 0.73 s, so the body lands
    // near 1.53 s. It must be on the ground before the shock goes off.
    run_until(t0, 1.72);
    EXPECT_TRUE(handler_->jumpimg);
    EXPECT_FALSE(stick_enabled());
    EXPECT_TRUE(rig_->get_component<CharacterMotor>()->grounded());
    EXPECT_NEAR(rig_->position().y, start.y, 0.1f);

    // The joystick comes back together with the shock, while the buttons stay locked until the
    // effects end.
    run_until(t0, 1.78);
    EXPECT_FALSE(handler_->jumpimg);
    EXPECT_TRUE(stick_enabled());
    EXPECT_TRUE(named("stuntcube")->active_self());
    EXPECT_TRUE(named("ringeffect")->active_self());
    EXPECT_FALSE(button_enabled("jumpbtn"));

    run_until(t0, 2.3);
    EXPECT_TRUE(clip_playing(titan, "idle"));
    run_until(t0, 2.53);
    EXPECT_TRUE(button_enabled("jumpbtn"));
    EXPECT_TRUE(button_enabled("punchbtn"));
    EXPECT_FALSE(named("stuntcube")->active_self());
    EXPECT_FALSE(named("ringeffect")->active_self());
    EXPECT_NEAR(rig_->position().y, start.y, 0.1f);
}

// Two Jump calls start two routines, but the second finds a climb under way. Each routine still
// brings its own shock, so an enemy within reach is hurt twice while the body rises once.
TEST_F(RobotHandlerTest, LandingShockReachesUnderElevenUnitsOncePerJumpRoutine) {
    build("Defender");
    // Both enemies are created early so that they are running by the time of the shock; they are
    // moved to their test distances only after the landing spot is known.
    EnemyScript& near = enemy_at({0.0f, 0.0f, 0.0f}, "Near");
    EnemyScript& far = enemy_at({0.0f, 0.0f, 0.0f}, "Far");
    const double t0 = now();
    handler_->Jump();
    run_until(t0, 0.5);
    handler_->Jump();  // under way: no new climb, but a second routine and shock
    EXPECT_TRUE(RobotHandler::fazooltareen);

    // Place the enemies around the spot where the body has landed.
    run_until(t0, 1.7);
    ASSERT_TRUE(rig_->get_component<CharacterMotor>()->grounded());
    const glm::vec3 landed = rig_->position();
    // 10.9 and 11.1 units lie on either side of the shock's reach of 11.
    near.object().set_position(landed + glm::vec3{10.9f, 0.0f, 0.0f});
    far.object().set_position(landed + glm::vec3{0.0f, 0.0f, -11.1f});

    // The first shock falls at about 1.75 s. One hit takes 10 health and 0.13 of the bar.
    run_until(t0, 1.8);
    EXPECT_FLOAT_EQ(near.enemyhealth, 90.0f);
    EXPECT_NEAR(bar_fill(near), 0.87f, 1e-5f);
    EXPECT_FLOAT_EQ(far.enemyhealth, 100.0f);
    EXPECT_FLOAT_EQ(bar_fill(far), 1.0f);

    // The second routine began at 0.5 s, so its shock falls at about 0.5 + 1.75 = 2.25 s and takes
    // the same amount again.
    run_until(t0, 2.3);  // the second routine's shock
    EXPECT_FLOAT_EQ(near.enemyhealth, 80.0f);
    EXPECT_NEAR(bar_fill(near), 0.74f, 1e-5f);
    EXPECT_FLOAT_EQ(far.enemyhealth, 100.0f);
    // The climb ran once: the body is back on the ground, not 16 units higher.
    EXPECT_NEAR(rig_->position().y, landed.y, 0.1f);
}

TEST_F(RobotHandlerTest, StrikesSkipEnemiesWithoutTheirBehaviourAndNeedAPlayer) {
    build();
    // Has the enemy tag but no EnemyScript, and stands where the punch lands. The strike has to
    // pass over it and still reach the real enemy.
    SceneObject& bare = scene().create_object("Bare");
    bare.set_tag("enemy");
    bare.set_position(rig_->position());
    EnemyScript& enemy = enemy_at(rig_->position() + glm::vec3{1.0f, 0.0f, 0.0f});
    // With no object tagged as the player there is no centre to measure distances from, so the
    // first punch must hurt nobody.
    rig_->set_tag("Untagged");
    handler_->Punch();
    step_seconds(1.3);
    EXPECT_FLOAT_EQ(enemy.enemyhealth, 100.0f);
    rig_->set_tag("Player");
    // Brings the time since the first punch to 1.3 + 1.5 = 2.8 s, past the 2.6 s at which Titan's
    // punch ends, so the second one starts afresh. It then takes 80 and leaves 20.
    step_seconds(1.5);
    handler_->Punch();
    step_seconds(1.3);
    EXPECT_FLOAT_EQ(enemy.enemyhealth, 20.0f);
}

// The water flag is static and read on each frame, so one step is enough to see the change. It is
// put back to false at the end because it outlives this level.
TEST_F(RobotHandlerTest, BubblesFollowTheWaterFlag) {
    build();
    SceneObject& bubbles = create("bubbles", level_);
    handler_->bubbles = &bubbles;
    WaterTrigger::activesunbtn = false;
    step();
    EXPECT_FALSE(bubbles.active_self());
    WaterTrigger::activesunbtn = true;
    step();
    EXPECT_TRUE(bubbles.active_self());
    WaterTrigger::activesunbtn = false;
}

// Which body each stored "curRobot" shows.
struct BodyCase {
    const char* stored;
    const char* shown;  // null: the bodies stay as they were
};
void PrintTo(const BodyCase& c, std::ostream* out) {
    *out << '"' << c.stored << '"';
}

class RobotBodyTest : public RobotHandlerTest, public testing::WithParamInterface<BodyCase> {};

// Starts from Destroyer, so a name that is not recognised must leave Robot1 showing. The row
// "titan" shows that the comparison is case-sensitive.
TEST_P(RobotBodyTest, ActivateCurRobotShowsTheStoredBody) {
    build("Destroyer");
    store().set_string("curRobot", GetParam().stored);
    handler_->ActivateCurRobot();
    const std::string shown = GetParam().shown != nullptr ? GetParam().shown : "Robot1";
    for (const char* name : {"Idle", "SciFiWarriorHP", "Robot1"}) {
        EXPECT_EQ(body(name)->active_self(), shown == name) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Stored, RobotBodyTest,
                         testing::Values(BodyCase{"Titan", "Idle"},
                                         BodyCase{"Defender", "SciFiWarriorHP"},
                                         BodyCase{"Destroyer", "Robot1"},
                                         BodyCase{"titan", nullptr}, BodyCase{"", nullptr}),
                         [](const testing::TestParamInfo<BodyCase>& info) {
                             // Names the cases by index because one stored value is empty, which
                             // gtest does not accept as a name.
                             return std::string("case") + std::to_string(info.index);
                         });

TEST_F(RobotHandlerTest, DefenderGetsItsGunGroupBackAtThePlaceholder) {
    build("Titan");
    SceneObject* guns = body("SciFiWarriorHP")->find_child("group5");
    // Moves the gun group 3 down and 1 forward. The placeholder is a separate object and stays
    // behind, so it still marks the place to return to.
    guns->set_position(guns->position() + glm::vec3{0.0f, -3.0f, 1.0f});
    store().set_string("curRobot", "Defender");
    handler_->ActivateCurRobot();
    EXPECT_LT(glm::distance(guns->position(), handler_->Robot2GunsPlaceholder->position()), 1e-4f);
}

TEST_F(RobotHandlerTest, ActivateCurGunTakesTheHolderAndShowsTheGunOnlyInZoomMode) {
    build("Destroyer", "Heavy Gun");
    SceneObject* holder = body("Robot1")->find_child("GunHolder");
    // The holder has to be that of the shown body, since the other two bodies have a GunHolder of
    // the same name.
    EXPECT_EQ(handler_->zoomgun.get(), holder);
    for (std::size_t i = 0; i < holder->child_count(); ++i) {
        EXPECT_TRUE(holder->child(i)->active_self()) << "normal mode leaves the models alone";
    }
    handler_->Zoomshoot();
    for (std::size_t i = 0; i < holder->child_count(); ++i) {
        EXPECT_EQ(holder->child(i)->active_self(), holder->child(i)->name() == "Heavy Gun");
    }
    // An unknown gun name matches no model, so in zoom mode the whole set is hidden and the
    // previous gun does not stay visible.
    store().set_string("curGun", "Laser Sword");
    handler_->ActivateCurGun();
    for (std::size_t i = 0; i < holder->child_count(); ++i) {
        EXPECT_FALSE(holder->child(i)->active_self());
    }
}

// Goes through the switches that entering zoom mode makes and then the way back. The lookups find
// inactive objects too, which the checks on hidden parts rely on.
TEST_F(RobotHandlerTest, ZoomshootSwitchesToTheZoomRigAndZoomsoutBack) {
    build("Titan", "Rail Gun");
    handler_->Zoomshoot();
    EXPECT_TRUE(handler_->zoomed);
    EXPECT_TRUE(named("zoomcontrols")->active_self());
    // Asks for the state in the hierarchy because the stick's own flag was never off; it becomes
    // usable when its parent is shown.
    EXPECT_TRUE(named("zoomjiystick")->active_in_hierarchy());
    EXPECT_TRUE(named("ZoomCamera")->active_self());
    EXPECT_FALSE(named("MainCamera")->active_self());
    EXPECT_FALSE(named("normalcontrols")->active_self());
    EXPECT_FALSE(named("zoombtn")->active_self());
    EXPECT_TRUE(named("zoomoutbtn")->active_self());
    EXPECT_FALSE(named("zoomJoystickHint")->active_self());
    EXPECT_FALSE(named("morviJoystick")->active_self());
    EXPECT_FALSE(named("TouchPad")->active_self());
    EXPECT_TRUE(handler_->zoomfirepoint->active_self());
    EXPECT_TRUE(body("Idle")->find_child("GunHolder/Rail Gun")->active_self());
    EXPECT_FALSE(body("Idle")->find_child("GunHolder/Assault Rifle")->active_self());
    EXPECT_TRUE(clip_playing(*body("Idle"), "shootidle"));
    SceneObject* sounds = scene().find("sounds");
    EXPECT_FALSE(sounds->find_child("run")->get_component<AudioSource>()->enabled());
    EXPECT_FALSE(sounds->find_child("waalk")->get_component<AudioSource>()->enabled());

    handler_->Zoomsout();
    EXPECT_FALSE(handler_->zoomed);
    EXPECT_FALSE(named("zoomcontrols")->active_self());
    EXPECT_FALSE(named("ZoomCamera")->active_self());
    EXPECT_TRUE(named("MainCamera")->active_self());
    EXPECT_TRUE(named("normalcontrols")->active_self());
    EXPECT_TRUE(named("zoombtn")->active_self());
    EXPECT_FALSE(named("zoomoutbtn")->active_self());
    EXPECT_TRUE(named("morviJoystick")->active_self());
    EXPECT_TRUE(named("TouchPad")->active_self());
    EXPECT_FALSE(handler_->zoomfirepoint->active_self());
    // Leaving zoom mode hides the holder as a whole, so the guns vanish whatever the models' own
    // flags are.
    EXPECT_FALSE(body("Idle")->find_child("GunHolder")->active_self());
    EXPECT_TRUE(clip_playing(*body("Idle"), "idle"));
}

TEST_F(RobotHandlerTest, DefenderZoomTurnsAndLowersItsGunsAndLeavingUndoesBoth) {
    build("Defender", "Assault Rifle");
    SceneObject* defender = body("SciFiWarriorHP");
    SceneObject* guns = defender->find_child("group5");
    const glm::quat rest = defender->local_rotation();
    const glm::vec3 place = handler_->Robot2GunsPlaceholder->position();

    handler_->Zoomshoot();
    // Entering twice in a row adds the turn twice, -22.966 degrees in all, but the gun group must
    // be lowered only once. A single Zoomsout then has to undo both turns.
    handler_->Zoomshoot();
    const glm::quat twice = quat_from_euler_degrees({0.0f, 2 * -11.483f, 0.0f});
    // Two quaternions describe the same rotation when their dot product is 1 or -1, hence the
    // absolute value.
    EXPECT_NEAR(std::abs(glm::dot(defender->local_rotation(), twice)), 1.0f, 1e-5f);
    // The placeholder turns with the chest; the group sits 0.1 below where it is now.
    EXPECT_LT(glm::distance(guns->position(), handler_->Robot2GunsPlaceholder->position() -
                                                  glm::vec3{0.0f, 0.1f, 0.0f}),
              1e-4f);
    EXPECT_TRUE(in_state(*defender, "ShootIdle"));

    handler_->Zoomsout();
    EXPECT_NEAR(std::abs(glm::dot(defender->local_rotation(), rest)), 1.0f, 1e-6f);
    EXPECT_LT(glm::distance(guns->position(), place), 1e-4f);
    EXPECT_TRUE(in_state(*defender, "Idle"));

    // Repeated cycles do not pile turns up.
    for (int i = 0; i < 3; ++i) {
        handler_->Zoomshoot();
        handler_->Zoomsout();
    }
    EXPECT_NEAR(std::abs(glm::dot(defender->local_rotation(), rest)), 1.0f, 1e-6f);
}

TEST_F(RobotHandlerTest, ZoomsoutWhileDeadPlaysNoIdle) {
    build("Destroyer");
    handler_->Zoomshoot();
    // The flag is static, so it is set only around the call and cleared at once. The controls
    // still switch back, but the body keeps its shooting pose because idle would replace whatever
    // a dead robot shows.
    GameOverManager::dead = true;
    handler_->Zoomsout();
    GameOverManager::dead = false;
    EXPECT_FALSE(named("zoomcontrols")->active_self());
    EXPECT_TRUE(in_state(*body("Robot1"), "ShootIdle"));
}

// Each stored gun's zoom fire.
struct ZoomGunCase {
    const char* gun;
    // Seconds between two shots; the first shot falls 0.04 s after FireeZoom for each of the guns.
    double period;
    const char* flash;
    const char* bullet;
};
void PrintTo(const ZoomGunCase& c, std::ostream* out) {
    *out << '"' << c.gun << '"';
}

class RobotZoomFireTest : public RobotHandlerTest,
                          public testing::WithParamInterface<ZoomGunCase> {};

// Follows four shots and checks the count 0.02 s before and after each is due, then stops and
// waits until the bullets have run out.
TEST_P(RobotZoomFireTest, FiresTheStoredGunsBulletAtItsRate) {
    const ZoomGunCase& c = GetParam();
    build("Titan", c.gun);
    handler_->Zoomshoot();
    const glm::vec3 muzzle = handler_->zoomfirepoint->position();
    const std::string flash = std::string(c.flash) + "(Clone)";
    const std::string bullet = std::string(c.bullet) + "(Clone)";
    const double t0 = now();
    handler_->FireeZoom();
    run_until(t0, 0.02);
    EXPECT_EQ(count(flash), 0);
    for (int shots = 1; shots <= 4; ++shots) {
        // For the Rail Gun, with a period of 0.3, the shots are due at 0.04, 0.34, 0.64 and 0.94
        // s. The margin of 0.02 s is just wider than one frame.
        const double due = 0.04 + (shots - 1) * c.period;
        run_until(t0, due - 0.02);
        EXPECT_EQ(count(flash), shots - 1) << "before shot " << shots;
        run_until(t0, due + 0.02);
        EXPECT_EQ(count(flash), shots) << "after shot " << shots;
        // Bullets last 1.2 s and the slowest gun's fourth shot comes at 0.94 s, so the first
        // bullet is still there and the counts match.
        EXPECT_EQ(count(bullet), shots);
    }
    SceneObject* copy = first(bullet);
    ASSERT_NE(copy, nullptr);
    EXPECT_LT(glm::distance(copy->position(), muzzle), 1e-4f);
    // The normal-mode bullet must not appear for the other guns; for the rifle it is the expected
    // one.
    if (std::string(c.bullet) != "Assault Rifle Bullet") {
        EXPECT_EQ(count("Assault Rifle Bullet(Clone)"), 0);
    }

    handler_->StopfireZoom();
    const int fired = count(flash);
    // The fourth shot falls at 0.04 + 3 * period, so 1.25 s after it even the last bullet has
    // passed its 1.2 s.
    run_until(t0, 0.04 + 3 * c.period + 1.25);
    EXPECT_EQ(count(flash), fired);
    EXPECT_EQ(count(bullet), 0);  // each bullet lasts 1.2 s
}

// The first two guns share a flash and differ in bullet and rate, while the other two have a flash
// of their own.
INSTANTIATE_TEST_SUITE_P(
    Guns, RobotZoomFireTest,
    testing::Values(ZoomGunCase{"Assault Rifle", 0.15, "MuzzleFlash", "Assault Rifle Bullet"},
                    ZoomGunCase{"Heavy Gun", 0.12, "MuzzleFlash", "Heavy Gun Bullet"},
                    ZoomGunCase{"Rail Gun", 0.3, "Rail Gun MuzzleFlash", "Rail Gun Bullet"},
                    ZoomGunCase{"Plasma Gun", 0.26, "Plasma Gun MuzzleFlash", "Plasma Gun Bullet"}),
    [](const testing::TestParamInfo<ZoomGunCase>& info) {
        std::string name = info.param.gun;
        std::erase(name, ' ');
        return name;
    });

TEST_F(RobotHandlerTest, ZoomFireWithAnUnknownGunStartsNothing) {
    build("Titan", "Laser Sword");
    handler_->Zoomshoot();
    handler_->FireeZoom();
    // Asked before any time passes, so it shows that no series was scheduled at all, not merely
    // that a shot had no effect.
    EXPECT_FALSE(handler_->is_invoking("fire2zoom"));
    step_seconds(0.5);
    for (const char* flash :
         {"MuzzleFlash(Clone)", "Rail Gun MuzzleFlash(Clone)", "Plasma Gun MuzzleFlash(Clone)"}) {
        EXPECT_EQ(count(flash), 0);
    }
}

}  // namespace
}  // namespace triform
