// The Shark's and the Submarine's weapons, the Shark's climb, dive and pitch, and its
// in-water controls, in a small lake scene with real physics and simulated time.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/controls/joystick_sharkk.h"
#include "game/controls/subjoystick.h"
#include "game/enemies/combat_fixture.h"
#include "game/player/dummyrotateshark.h"
#include "game/player/shark.h"
#include "game/player/shark_movement.h"
#include "game/player/submar_handler.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/core/rotation_math.h"
#include "platform/physics/character_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace triform {
namespace {

// A weapon button with its cool-down overlay.
struct WeaponButton {
    SceneObject* button = nullptr;
    SceneObject* overlay = nullptr;
};

// The constructor builds one scene holding both water forms and wires their fields by hand, but
// starts nothing. A test can therefore still move bodies, rename them or add enemies before it
// calls begin(). Both forms are live in each test unless the test switches one off.
class WaterFormsTest : public CombatFixture {
  protected:
    WaterFormsTest() {
        // These statics outlive a scene, so a value left by an earlier test in the same process
        // would leak into this one. They are reset before any object is created.
        SharkMovement::sharkHandler = nullptr;
        SubmarHandler::subHandler = nullptr;
        TransformScript::transforming = false;
        // The scene has no WaterTrigger, so the in-water state is this flag alone. Setting it true
        // puts the forms in water, and a test takes them out by clearing it.
        WaterTrigger::activesunbtn = true;

        SceneObject& ground = create("Ground");
        // The box is 1 high and centred at -0.5, so its top face lies at y = 0. It reaches 100
        // units each way from the origin, which keeps a form placed at z = -90 above ground.
        ground.set_position({0.0f, -0.5f, 0.0f});
        ground.add_component<BoxCollider>().size = {200.0f, 1.0f, 200.0f};
        SceneObject& level = create("level");
        // Both weapon controllers share this one sound object, so a test can ask a single
        // AudioSource whether the gun is heard.
        sound_ = &create("gunshot", &level);
        sound_->add_component<AudioSource>().clip = "gunshot";

        // The Shark: body, muzzles, joystick, HUD.
        shark_body_ = &create("robotShark", &level);
        shark_body_->set_tag("Player");
        // Height 2 lies between Downposition (0.6) and UpPosition (4.0) set below, so the body has
        // room to move both ways before a limit acts.
        shark_body_->set_position({0.0f, 2.0f, -20.0f});
        auto& mover = shark_body_->add_component<CharacterController>();
        // The centre is 1.0 up and half the height is 0.8, so the collider's lowest point is 0.2
        // above the body's origin. At the lower limit of 0.6 it is still about 0.8 above the
        // ground, so a dive is ended by the limit and not by the floor.
        mover.center = {0.0f, 1.0f, 0.0f};
        mover.radius = 0.8f;
        mover.height = 1.6f;
        shark_ = &shark_body_->add_component<Shark>();
        shark_->Shaark = shark_body_;
        shark_->moveSpeed = 4.0f;
        shark_->UpPosition = 4.0f;
        shark_->Downposition = 0.6f;
        shark_model_ = &create("Shark_01", shark_body_);
        fly_clips_ = &shark_model_->add_component<Animation>();
        // With automatic play off, "fly" runs only when a script starts it, which is what the
        // is_playing checks rely on.
        fly_clips_->playAutomatically = false;
        AnimationClip fly;
        fly.name = "fly";
        fly.length = 0.4f;
        // The clip has to loop: one pass lasts 0.4 s, while the test that holds both buttons looks
        // for it after 0.5 s.
        fly.loop = true;
        fly_clips_->clips.push_back(fly);
        pitch_ = &shark_body_->add_component<dummyrotateshark>();
        // The pitch turns the model, a child of the body, and not the body itself. The muzzles
        // created below hang from the body, so pitching the model does not move them or change
        // where shots start.
        pitch_->rotatingObject = shark_model_;
        pitch_->rotatingSpeed = 60.0f;
        pitch_->wapisspeed = 60.0f;
        SceneObject& gun1 = create("gunpoint1", shark_body_);
        gun1.set_local_position({-0.9f, 1.0f, 1.9f});
        SceneObject& gun2 = create("gunpoint2", shark_body_);
        gun2.set_local_position({0.9f, 1.0f, 1.9f});
        SceneObject& missile_point = create("misslepoint1", shark_body_);
        missile_point.set_local_position({0.0f, 1.6f, 2.0f});
        shark_stick_ = &create("joysticck", &level);
        shark_stick_->add_component<joystickSharkk>().player = {shark_body_->ref()};
        // Both Shark weapon buttons are created under this object, so hiding it takes them off the
        // screen together.
        shark_controls_ = &create("SharkControls", &level);
        shark_missile_ = weapon_button("SharkMissile", *shark_controls_);
        shark_laser_ = weapon_button("SharkLaser", *shark_controls_);
        message_ = &create("OutOfWaterMessage", &level);
        message_->set_active(false);

        shark_weapons_ = &create("SharkMovement", &level).add_component<SharkMovement>();
        shark_weapons_->shark = shark_body_;
        shark_weapons_->gunpoint1 = &gun1;
        shark_weapons_->gunpoint2 = &gun2;
        shark_weapons_->gunshotsound = sound_;
        // This field and front below get the same object, so whatever the controller does through
        // either one shows on shark_stick_.
        shark_weapons_->joystickshark = shark_stick_;
        shark_weapons_->hide = shark_controls_;
        shark_weapons_->front = shark_stick_;
        shark_weapons_->messagetext = message_;
        // The templates are given by name, and the tests later find the spawned copies by
        // searching for the same text.
        shark_weapons_->missels = TemplateRef{"Water Missile"};
        shark_weapons_->misslepoint1 = &missile_point;
        shark_weapons_->missleBtnactive = shark_missile_.button;
        shark_weapons_->misslebtndisable = shark_missile_.overlay;
        shark_weapons_->lazer = TemplateRef{"Laser"};
        shark_weapons_->laserbtnactive = shark_laser_.button;
        shark_weapons_->laserbtndisable = shark_laser_.overlay;

        // The Submarine, beside the Shark.
        sub_body_ = &create("submarine", &level);
        // Eight units to the side keeps the Submarine clear of the Shark, whose collider is only
        // 0.8 in radius.
        sub_body_->set_position({8.0f, 1.0f, -20.0f});
        sub_body_->add_component<CharacterController>().center = {0.0f, 1.0f, 0.0f};
        SceneObject& sub_gun = create("gunpoint", sub_body_);
        // This muzzle serves the gun and the missile. The laser has its own point, 0.3 higher.
        sub_gun.set_local_position({0.0f, 1.0f, 2.6f});
        SceneObject& laser_point = create("laserpoint", sub_body_);
        laser_point.set_local_position({0.0f, 1.3f, 2.6f});
        sub_stick_ = &create("joystickSubmarine", &level);
        sub_stick_->add_component<subjoystick>().player = {sub_body_->ref()};
        SceneObject& sub_controls = create("SubmarineControls", &level);
        sub_missile_ = weapon_button("SubMissile", sub_controls);
        sub_laser_ = weapon_button("SubLaser", sub_controls);
        sub_weapons_ = &create("SubmarHandler", &level).add_component<SubmarHandler>();
        sub_weapons_->submarine = sub_body_;
        sub_weapons_->gunpoint = &sub_gun;
        sub_weapons_->gunshotsound = sound_;
        sub_weapons_->joystickk = sub_stick_;
        sub_weapons_->missel = TemplateRef{"Water Missile"};
        sub_weapons_->missleBtnactive = sub_missile_.button;
        sub_weapons_->misslebtndisable = sub_missile_.overlay;
        sub_weapons_->lazer = TemplateRef{"Laser"};
        sub_weapons_->laserbtnactive = sub_laser_.button;
        sub_weapons_->laserbtndisable = sub_laser_.overlay;
        sub_weapons_->laserpoint = &laser_point;
    }
    // The scene is unloaded here, before the base fixture is torn down, and the handlers are
    // cleared after it so that neither static refers to a component of the old scene when the next
    // test begins.
    ~WaterFormsTest() override {
        TransformScript::transforming = false;
        engine().unload_scene();
        SharkMovement::sharkHandler = nullptr;
        SubmarHandler::subHandler = nullptr;
    }

    // Builds a button in its ready state, with the overlay as a hidden child. The controller is
    // expected to show the overlay on firing and hide it again when the cool-down ends.
    WeaponButton weapon_button(const std::string& name, SceneObject& parent) {
        WeaponButton w;
        w.button = &create(name + "Button", &parent);
        w.button->add_component<Button>();
        w.overlay = &create(name + "Cooldown", w.button);
        // The cool-down test reads the remaining time from this image's fill amount, so the
        // overlay needs an Image and not just an object to show and hide.
        w.overlay->add_component<Image>().fill_method = FillMethod::Radial360;
        w.overlay->set_active(false);
        return w;
    }

    // Runs one frame after the start, so the scripts have had a first update before the test acts.
    // The clock is then barely past zero, which the cool-down test depends on for its absolute
    // times.
    void begin() {
        start();
        step();
    }

    // Calls a registered operation, as a button bound to it does.
    static void press(Component& weapons, const std::string& op) {
        // The name is looked up at run time, so a misspelt operation fails here and not at compile
        // time. A failed ASSERT returns from this helper only, and the calling test goes on unless
        // it checks for the failure itself.
        const OpInfo* info = weapons.type_info()->find_op(op);
        ASSERT_NE(info, nullptr) << op;
        info->call(weapons, nlohmann::json());
    }

    // Finds active spawned objects by part of their name, because a copy carries a suffix such as
    // "(Clone)". The pointers are valid only until the objects are destroyed, so a test that asks
    // later whether a copy still lives keeps an ObjectRef instead.
    std::vector<SceneObject*> copies_of(const std::string& template_name) {
        std::vector<SceneObject*> out;
        // Looking at roots only matters for "Laser": "SharkLaserButton" contains that text too,
        // but it sits under SharkControls and so is not counted as a fired laser.
        for (SceneObject* root : scene().roots()) {
            if (root->name().find(template_name) != std::string::npos &&
                root->active_in_hierarchy()) {
                out.push_back(root);
            }
        }
        return out;
    }

    // The scene owns the objects and components behind these pointers. They are valid from the
    // constructor until the scene is unloaded in the destructor.
    SceneObject* sound_ = nullptr;
    SceneObject* shark_body_ = nullptr;
    SceneObject* shark_model_ = nullptr;
    Animation* fly_clips_ = nullptr;
    Shark* shark_ = nullptr;
    dummyrotateshark* pitch_ = nullptr;
    SceneObject* shark_stick_ = nullptr;
    SceneObject* shark_controls_ = nullptr;
    SceneObject* message_ = nullptr;
    WeaponButton shark_missile_, shark_laser_;
    SharkMovement* shark_weapons_ = nullptr;
    SceneObject* sub_body_ = nullptr;
    SceneObject* sub_stick_ = nullptr;
    WeaponButton sub_missile_, sub_laser_;
    SubmarHandler* sub_weapons_ = nullptr;
};

// ---- guns ------------------------------------------------------------------------------

struct GunCase {
    const char* form;
    const char* fire;
    // The Shark fires one bullet from each of its two muzzles per shot, the Submarine a single
    // one.
    int bullets_per_shot;
    double lifetime;
};

class WaterGunTest : public WaterFormsTest, public testing::WithParamInterface<GunCase> {
  protected:
    // The cast gives both branches of the conditional the common type Component, which press()
    // needs to look an operation up by name.
    Component& weapons() {
        return std::string(GetParam().form) == "Shark" ? static_cast<Component&>(*shark_weapons_)
                                                       : *sub_weapons_;
    }
};

// Times count from the press. Nothing is out at 0.05 s, the first shot is out by 0.07 s, and the
// second is due at 0.06 + 0.17 = 0.23 s, just before the check at 0.24 s. A third would come at
// 0.40 s, so a release at 0.24 s must leave exactly two shots.
TEST_P(WaterGunTest, FiresAtItsRateFromItsMuzzlesUntilReleasedAndBulletsEndOnTime) {
    const GunCase c = GetParam();
    begin();
    press(weapons(), c.fire);
    step_seconds(0.05);
    EXPECT_TRUE(copies_of("Assault Rifle Bullet").empty()) << "the first shot comes at 0.06 s";
    step_seconds(0.02);
    const std::vector<SceneObject*> first = copies_of("Assault Rifle Bullet");
    ASSERT_EQ(static_cast<int>(first.size()), c.bullets_per_shot);
    EXPECT_TRUE(sound_->get_component<AudioSource>()->is_playing()) << "the gun sound plays";
    // The reference turns false once the bullet is destroyed, which a raw pointer could not show.
    const ObjectRef first_bullet = first.front();
    // This is read at about 0.07 s, up to 0.02 s after the real shot. The lifetime checks below
    // leave 0.05 s on either side, which covers that lag.
    const double fired_at = engine().time().time;
    // Then one shot every 0.17 s.
    step_seconds(0.17);
    EXPECT_EQ(static_cast<int>(copies_of("Assault Rifle Bullet").size()), 2 * c.bullets_per_shot);
    press(weapons(), "Stopfire");
    // The count still holds after this wait because even the Shark's bullets, which last 1.0 s,
    // are alive at 0.74 s. A longer wait would mix expired bullets into the check for late shots.
    step_seconds(0.5);
    EXPECT_EQ(static_cast<int>(copies_of("Assault Rifle Bullet").size()), 2 * c.bullets_per_shot)
        << "no shot after the release";
    // The wait is worked out from the clock, so it lands 0.05 s before the first bullet's end
    // whatever time the earlier steps used.
    step_seconds(fired_at + c.lifetime - 0.05 - engine().time().time);
    EXPECT_TRUE(first_bullet) << "still flying just before its lifetime";
    step_seconds(0.1);
    EXPECT_FALSE(first_bullet) << "destroyed after " << c.lifetime << " s";
}

INSTANTIATE_TEST_SUITE_P(Forms, WaterGunTest,
                         testing::Values(GunCase{"Shark", "FireShark", 2, 1.0},
                                         GunCase{"Submarine", "Firee", 1, 1.7}),
                         [](const auto& info) { return std::string(info.param.form); });

TEST_F(WaterFormsTest, SharkBulletsLeaveFromBothMuzzlesAndTheSubmarinesFromItsGun) {
    begin();
    // The shot is made directly and no frame is run before the check, so the bullets are still
    // exactly where they were spawned.
    press(*shark_weapons_, "fire2");
    std::vector<SceneObject*> twins = copies_of("Assault Rifle Bullet");
    ASSERT_EQ(twins.size(), 2u);
    const glm::vec3 left = shark_weapons_->gunpoint1->position();
    const glm::vec3 right = shark_weapons_->gunpoint2->position();
    // The order of the two bullets in the list is not assumed, so each muzzle is compared with the
    // nearer one. The muzzles are 1.8 apart and the tolerance is 0.001, so one bullet cannot
    // satisfy both checks.
    EXPECT_LT(std::min(glm::distance(twins[0]->position(), left),
                       glm::distance(twins[1]->position(), left)),
              1e-3f);
    EXPECT_LT(std::min(glm::distance(twins[0]->position(), right),
                       glm::distance(twins[1]->position(), right)),
              1e-3f);
    for (SceneObject* b : twins) {
        scene().destroy(*b);
    }
    step();
    press(*sub_weapons_, "misselShoot");
    std::vector<SceneObject*> missiles = copies_of("Water Missile");
    ASSERT_EQ(missiles.size(), 1u);
    EXPECT_LT(glm::distance(missiles[0]->position(), sub_weapons_->gunpoint->position()), 1e-3f)
        << "the Submarine's missile leaves from the gun's muzzle";
}

// ---- missile and laser cool-downs -------------------------------------------------------

struct CooldownCase {
    const char* name;
    const char* form;
    const char* op;
    const char* spawned;
    int copies;
    // A value above zero makes the test check the copy just before and just after that many
    // seconds.
    double copy_lifetime;  // 0: the copy ends itself
    bool freezes_joystick;
};

class WaterCooldownTest : public WaterFormsTest, public testing::WithParamInterface<CooldownCase> {
  protected:
    bool shark() const { return std::string(GetParam().form) == "Shark"; }
    Component& weapons() {
        return shark() ? static_cast<Component&>(*shark_weapons_) : *sub_weapons_;
    }
    // Picks the button that belongs to the case. Any operation other than "misselShoot" counts as
    // the laser, here and in ready(), so a row for a third weapon would need both helpers
    // extended.
    WeaponButton controls() {
        const bool missile = std::string(GetParam().op) == "misselShoot";
        if (shark()) {
            return missile ? shark_missile_ : shark_laser_;
        }
        return missile ? sub_missile_ : sub_laser_;
    }
    bool ready() {
        const bool missile = std::string(GetParam().op) == "misselShoot";
        if (shark()) {
            return missile ? shark_weapons_->missleactive : shark_weapons_->laseractive;
        }
        return missile ? sub_weapons_->missleactive : sub_weapons_->laseractive;
    }
    // Returns the joystick script itself and not its object, since a freeze is judged by whether
    // the component is enabled.
    Behaviour* joystick() {
        return shark() ? static_cast<Behaviour*>(shark_stick_->get_component<joystickSharkk>())
                       : sub_stick_->get_component<subjoystick>();
    }
};

TEST_P(WaterCooldownTest, FiresOnceThenCoolsDownFifteenSecondsBehindItsOverlay) {
    const CooldownCase c = GetParam();
    // Far out in the open: nothing stops the copies before their lifetime.
    shark_body_->set_position({0.0f, 2.0f, -90.0f});
    sub_body_->set_position({8.0f, 1.0f, -90.0f});
    begin();
    const WeaponButton ui = controls();
    auto* button = ui.button->get_component<Button>();
    auto* overlay = ui.overlay->get_component<Image>();

    // The checks that follow run without a frame in between, so the copies, the overlay, the
    // locked button and the frozen joystick must all come from the press itself.
    press(weapons(), c.op);
    std::vector<SceneObject*> copies = copies_of(c.spawned);
    ASSERT_EQ(static_cast<int>(copies.size()), c.copies);
    const ObjectRef copy = copies.front();
    EXPECT_FALSE(ready());
    EXPECT_TRUE(ui.overlay->active_self()) << "the overlay shows at once";
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(joystick()->enabled(), !c.freezes_joystick);

    // A press while it cools down changes nothing.
    press(weapons(), c.op);
    // The press goes straight to the operation and bypasses the Button, so the controller has to
    // refuse it by its own ready flag and not by the button being locked.
    EXPECT_EQ(static_cast<int>(copies_of(c.spawned).size()), c.copies);

    if (c.copy_lifetime > 0.0) {
        step_seconds(c.copy_lifetime - 0.05);
        EXPECT_TRUE(copy) << "alive just before its lifetime";
        step_seconds(0.1);
        EXPECT_FALSE(copy) << "gone after " << c.copy_lifetime << " s";
    }
    // From here on the waits aim at absolute clock times. They stand for time since the shot only
    // because begin() runs a single frame before the press, so any longer wait put before the
    // press would shift them.
    step_seconds(2.05 - engine().time().time);
    EXPECT_TRUE(joystick()->enabled()) << "the joystick is back after 2 s";
    step_seconds(7.5 - engine().time().time);
    // At 7.5 s of 15 s the fill should be 0.5. The tolerance of 0.02 equals 0.3 s of cool-down,
    // which leaves room for the press coming slightly after time zero.
    EXPECT_NEAR(overlay->fill_amount(), 0.5f, 0.02f) << "half the cool-down is left";
    EXPECT_FALSE(ready());
    step_seconds(14.9 - engine().time().time);
    EXPECT_FALSE(ready()) << "still cooling just before 15 s";
    EXPECT_FALSE(button->interactable);
    // This takes the clock to about 15.1 s, so the cool-down must end between 14.9 s and here.
    step_seconds(0.2);
    EXPECT_TRUE(ready());
    EXPECT_FALSE(ui.overlay->active_self());
    EXPECT_TRUE(button->interactable);
}

INSTANTIATE_TEST_SUITE_P(
    Weapons, WaterCooldownTest,
    testing::Values(
        CooldownCase{"SharkMissile", "Shark", "misselShoot", "Water Missile", 1, 0.0, false},
        CooldownCase{"SharkLasers", "Shark", "laserShoot", "Laser", 2, 1.2, true},
        CooldownCase{"SubmarineMissile", "Submarine", "misselShoot", "Water Missile", 1, 0.0,
                     false},
        CooldownCase{"SubmarineLaser", "Submarine", "laserShoot", "Laser", 1, 2.0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the Shark's body ------------------------------------------------------------------

TEST_F(WaterFormsTest, ClimbStopsAboveTheUpperLimitAndDiveBelowTheLowerOne) {
    begin();
    // The button is pressed and not released again in this test. It is the controller that must
    // clear operr once the body passes the limit, after a rise of 2 units from height 2.
    shark_->OperPress();
    step_seconds(1.0);
    EXPECT_NEAR(shark_body_->position().y, 4.0f, 0.1f) << "rises to UpPosition";
    EXPECT_FALSE(shark_->operr) << "above UpPosition the climb button lets go";
    const float top = shark_body_->position().y;
    step_seconds(0.5);
    // An exact match also shows that nothing pulls the body down once the climb has ended.
    EXPECT_FLOAT_EQ(shark_body_->position().y, top) << "a held button stays let go";

    shark_->NichayPress();
    // The way down is about 3.4 units, from 4.0 to 0.6, so three seconds leave ample time to reach
    // the limit and stay there.
    step_seconds(3.0);
    EXPECT_FALSE(shark_->nichay) << "below Downposition the dive button lets go";
    EXPECT_LT(shark_body_->position().y, 0.6f);
    // The limit is tested after a move, so the body ends slightly under it. A larger moveSpeed or
    // a longer frame would increase this overshoot and could break the 0.1 margin.
    EXPECT_GT(shark_body_->position().y, 0.5f) << "stops one step below the limit";
}

TEST_F(WaterFormsTest, ClimbAndDiveTogetherCancel) {
    begin();
    const float before = shark_body_->position().y;
    shark_->OperPress();
    shark_->NichayPress();
    step_seconds(0.5);
    // Both flags stay held for the whole half second, so the up and down moves have to cancel with
    // no drift left over.
    EXPECT_FLOAT_EQ(shark_body_->position().y, before);
    EXPECT_TRUE(fly_clips_->is_playing("fly")) << "the robotShark swims while a button is held";
}

TEST_F(WaterFormsTest, OnlyABodyNamedRobotSharkPlaysFly) {
    // The script goes by the body's object name, so the new name is set before the scene starts.
    shark_body_->set_name("someFish");
    begin();
    shark_->OperPress();
    step_seconds(0.2);
    shark_->OperRelesase();
    step();
    EXPECT_FALSE(fly_clips_->is_playing("fly"));
}

struct PitchCase {
    const char* name;
    // Angles wrap at 360, so nose down is a small value such as 20, and nose up lies just under
    // 360: 350 means 10 degrees up.
    float start;  // the model's pitch, degrees 0..360
    bool climb, dive, after_dive;
    int direction;  // -1 nose up (angle falls), +1 nose down (angle rises), 0 still
};

class SharkPitchTest : public WaterFormsTest, public testing::WithParamInterface<PitchCase> {};

// Sets the button flags directly and measures a single frame, so the turn comes from one
// application of the rule and not from a settled pose.
TEST_P(SharkPitchTest, TurnsByTheRuleOfItsButtons) {
    const PitchCase c = GetParam();
    shark_model_->set_euler_angles({c.start, 0.0f, 0.0f});
    // Tells the idle rule that a dive came before. Without it a nose-down model at rest keeps its
    // pitch, as the last two rows show.
    pitch_->specialdown = c.after_dive;
    begin();
    shark_->operr = c.climb;
    shark_->nichay = c.dive;
    // Passing a limit clears the held button, as the climb and dive test shows, and the case would
    // then turn by the idle rule.
    shark_->Downposition = -10.0f;  // the body's limits stay out of the way
    shark_->UpPosition = 100.0f;
    const float before = shark_model_->euler_angles().x;
    step();
    float turned = shark_model_->euler_angles().x - before;
    // Brings the difference into -180..180 for a turn across the 0/360 seam. From 0.5 to 359.5 the
    // plain difference is 359, which becomes -1, the real nose-up turn.
    if (turned > 180.0f) {
        turned -= 360.0f;
    }
    if (turned < -180.0f) {
        turned += 360.0f;
    }
    if (c.direction == 0) {
        EXPECT_NEAR(turned, 0.0f, 1e-3f);
    } else {
        // Multiplying by the direction makes a correct turn positive either way: a turn of -1 with
        // direction -1 gives 1. The threshold rejects a turn too small to be a real step.
        EXPECT_GT(turned * static_cast<float>(c.direction), 0.05f) << turned;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SharkPitchTest,
    testing::Values(PitchCase{"ClimbingNoseDownTurnsUp", 20.0f, true, false, false, -1},
                    PitchCase{"ClimbingPastTheStopHolds", 356.0f, true, false, false, 0},
                    PitchCase{"DivingNoseUpTurnsDown", 330.0f, false, true, false, +1},
                    PitchCase{"DivingBelowTheStopHolds", 300.0f, false, true, false, 0},
                    PitchCase{"IdleNoseUpLevelsOut", 350.0f, false, false, false, +1},
                    PitchCase{"IdleAfterADiveNoseDownLevelsOut", 20.0f, false, false, true, -1},
                    PitchCase{"IdleNoseDownWithoutADiveHolds", 20.0f, false, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaterFormsTest, IdleNoseUpPitchLevelsOutAndStays) {
    shark_model_->set_euler_angles({350.0f, 0.0f, 0.0f});
    begin();
    step_seconds(3.0);
    const float pitch = shark_model_->euler_angles().x;
    EXPECT_TRUE(pitch <= 340.5f || pitch < 1.0f) << pitch;
}

// ---- in and out of water ---------------------------------------------------------------

TEST_F(WaterFormsTest, OutOfWaterEveryFrameTheControlsHideAndTheMessageShows) {
    begin();
    EXPECT_TRUE(shark_controls_->active_self());
    EXPECT_TRUE(shark_stick_->active_self());
    EXPECT_FALSE(message_->active_self());

    // The flag is flipped directly, which stands in for leaving the water, and one frame is enough
    // for the controller to react.
    WaterTrigger::activesunbtn = false;
    step();
    EXPECT_FALSE(shark_controls_->active_self());
    EXPECT_FALSE(shark_stick_->active_self());
    EXPECT_TRUE(message_->active_self());
    // Whatever shows them again (a switch's end, a revive), the next frame hides them.
    shark_controls_->set_active(true);
    shark_stick_->set_active(true);
    message_->set_active(false);
    step();
    EXPECT_FALSE(shark_controls_->active_self());
    EXPECT_FALSE(shark_stick_->active_self());
    EXPECT_TRUE(message_->active_self());

    // Back in water during a form switch: controls back, the joystick waits for the switch.
    WaterTrigger::activesunbtn = true;
    // With both flags set, the two conditions can be told apart: the weapon controls depend on the
    // water alone, while the joystick also waits for the switch to end.
    TransformScript::transforming = true;
    step();
    EXPECT_TRUE(shark_controls_->active_self());
    EXPECT_FALSE(shark_stick_->active_self());
    EXPECT_FALSE(message_->active_self());
    TransformScript::transforming = false;
    step();
    EXPECT_TRUE(shark_stick_->active_self());
}

TEST_F(WaterFormsTest, LiveControllersPublishThemselves) {
    begin();
    // The constructor set both statics to null, so a match here means that the running components
    // registered themselves.
    EXPECT_EQ(SharkMovement::sharkHandler.get(), shark_weapons_);
    EXPECT_EQ(SubmarHandler::subHandler.get(), sub_weapons_);
}

// ---- an enemy submarine against every water weapon -------------------------------------

struct KillCase {
    const char* name;
    const char* form;
    const char* op;
    // Held guns need an operation to stop them. An empty text skips that press.
    const char* release;  // "" for one-shot weapons
    bool kills;
};

class WaterKillTest : public WaterFormsTest, public testing::WithParamInterface<KillCase> {};

TEST_P(WaterKillTest, AnEnemySubmarineInFrontGoesDownToEveryWeapon) {
    const KillCase c = GetParam();
    const bool shark = std::string(c.form) == "Shark";
    SceneObject* form = shark ? shark_body_ : sub_body_;
    // Twelve units ahead of the form's muzzles.
    const glm::vec3 ahead = form->position() + glm::vec3(0.0f, 1.0f, 12.0f);
    TestEnemy enemy = make_enemy("enemySubmarine", ahead);
    // A width of 4 covers x from -2 to 2 around the form, so the Shark's guns at 0.9 to either
    // side both point at the box.
    enemy.root->get_component<BoxCollider>()->size = {4.0f, 4.0f, 2.0f};
    if (!shark) {
        shark_body_->set_active(false);  // out of the Submarine's line of fire
    }
    begin();
    Component& weapons =
        shark ? static_cast<Component&>(*shark_weapons_) : static_cast<Component&>(*sub_weapons_);
    press(weapons, c.op);
    // At one shot every 0.17 s, three seconds of held fire give about 17 shots, while the one-shot
    // weapons use the time for their copy to arrive.
    step_seconds(3.0);
    if (std::string(c.release).size() > 0) {
        press(weapons, c.release);
    }
    // Comparing with c.kills makes the check work both ways, so a row with false would require the
    // enemy to survive.
    EXPECT_EQ(enemy.bar->fill_amount() <= 0.0f, c.kills) << enemy.bar->fill_amount();
    EXPECT_EQ(enemy.script->isdead, c.kills);
    // The extra time lets late hits and the death itself play out, so an enemy counted a second
    // time would show as 2.
    step_seconds(5.0);
    EXPECT_EQ(General::countLeftEnemies, c.kills ? 1 : 0) << "counted once";
}

INSTANTIATE_TEST_SUITE_P(
    Weapons, WaterKillTest,
    testing::Values(KillCase{"SharkGuns", "Shark", "FireShark", "Stopfire", true},
                    KillCase{"SharkMissile", "Shark", "misselShoot", "", true},
                    KillCase{"SharkLasers", "Shark", "laserShoot", "", true},
                    KillCase{"SubmarineGun", "Submarine", "Firee", "Stopfire", true},
                    KillCase{"SubmarineMissile", "Submarine", "misselShoot", "", true},
                    KillCase{"SubmarineLaser", "Submarine", "laserShoot", "", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaterFormsTest, AnythingElseTouchingAnEnemySubmarineChangesNothing) {
    TestEnemy enemy = make_enemy("enemySubmarine", {0.0f, 3.0f, 0.0f});
    begin();
    for (const char* tag : {"Untagged", "bullet", "Player", "enemy"}) {
        // The probes carry a real bullet's name and differ only in their tag, so damage given by
        // name and not by tag would show up here.
        probe("Assault Rifle Bullet(Clone)", tag, enemy.root->position());
    }
    strike(enemy.root->position());
    step();
    EXPECT_FLOAT_EQ(enemy.bar->fill_amount(), 1.0f);
    EXPECT_FALSE(enemy.script->isdead);
}

}  // namespace
}  // namespace triform
