#include "game/player/robot_handler.h"

#include <array>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "game/common/find_object.h"
#include "game/common/names.h"
#include "game/common/slots.h"
#include "game/common/stored_keys.h"
#include "game/common/strike_target.h"
#include "game/controls/joystick.h"
#include "game/controls/joystickmouse.h"
#include "game/player/water_trigger.h"
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/character_motor.h"
#include "platform/store/current_store.h"
#include "platform/ui/button.h"

namespace triform {

void RobotHandler::reflect(TypeBuilder<RobotHandler>& t) {
    t.static_field("robotHandler", &RobotHandler::robotHandler)
        .static_field("fazooltareen", &RobotHandler::fazooltareen)
        .field("frontjstick", &RobotHandler::frontjstick)
        .field("robot", &RobotHandler::robot)
        .field("robot2", &RobotHandler::robot2)
        .field("robot3", &RobotHandler::robot3)
        .field("parentrobot", &RobotHandler::parentrobot)
        .field("gunpoint", &RobotHandler::gunpoint)
        .field("punchcube", &RobotHandler::punchcube)
        .field("stuntcube", &RobotHandler::stuntcube)
        .field("ringeffect", &RobotHandler::ringeffect)
        .field("punchRingeffect", &RobotHandler::punchRingeffect)
        .field("jumpbtn", &RobotHandler::jumpbtn)
        .field("punchbtn", &RobotHandler::punchbtn)
        .field("bubbles", &RobotHandler::bubbles)
        .field("punchsound", &RobotHandler::punchsound)
        .field("jumpsound", &RobotHandler::jumpsound)
        .field("bulletclone", &RobotHandler::bulletclone)
        .field("misselclone", &RobotHandler::misselclone)
        .field("laserclone", &RobotHandler::laserclone)
        .field("missel", &RobotHandler::missel)
        .field("misselSound", &RobotHandler::misselSound)
        .field("misslepoint", &RobotHandler::misslepoint)
        .field("missleBtnactive", &RobotHandler::missleBtnactive)
        .field("misslebtndisable", &RobotHandler::misslebtndisable)
        .field("lazer", &RobotHandler::lazer)
        .field("laserbtnactive", &RobotHandler::laserbtnactive)
        .field("laserbtndisable", &RobotHandler::laserbtndisable)
        .field("j", &RobotHandler::j)
        .field("jumpimg", &RobotHandler::jumpimg)
        .field("missleactive", &RobotHandler::missleactive)
        .field("laseractive", &RobotHandler::laseractive)
        .field("walksound", &RobotHandler::walksound)
        .field("Robot2GunsPlaceholder", &RobotHandler::Robot2GunsPlaceholder)
        .field("normalcontrols", &RobotHandler::normalcontrols)
        .field("zoomcontrols", &RobotHandler::zoomcontrols)
        .field("zoombtn", &RobotHandler::zoombtn)
        .field("zoomoutbtn", &RobotHandler::zoomoutbtn)
        .field("zoomJoystick", &RobotHandler::zoomJoystick)
        .field("morviJoystick", &RobotHandler::morviJoystick)
        .field("zoomcam", &RobotHandler::zoomcam)
        .field("bakicamry", &RobotHandler::bakicamry)
        .field("zoomfirepoint", &RobotHandler::zoomfirepoint)
        .field("zoomgun", &RobotHandler::zoomgun)
        .field("zoomed", &RobotHandler::zoomed)
        .op("Firee", &RobotHandler::Firee)
        .op("Stopfire", &RobotHandler::Stopfire)
        .op("fire2", &RobotHandler::fire2)
        .op("Punch", &RobotHandler::Punch)
        .op("Jump", &RobotHandler::Jump)
        .op("misselShoot", &RobotHandler::misselShoot)
        .op("laserShoot", &RobotHandler::laserShoot)
        .op("ActivateCurRobot", &RobotHandler::ActivateCurRobot)
        .op("ActivateCurGun", &RobotHandler::ActivateCurGun)
        .op("Zoomshoot", &RobotHandler::Zoomshoot)
        .op("Zoomsout", &RobotHandler::Zoomsout)
        .op("FireeZoom", &RobotHandler::FireeZoom)
        .op("StopfireZoom", &RobotHandler::StopfireZoom)
        .op("fire2zoom", &RobotHandler::fire2zoom);
}

namespace {

using objects::component_on;
using objects::is_active;
using objects::set_active;

constexpr double kRifleFirstShot = 0.06;
constexpr double kRiflePeriod = 0.15;
constexpr double kRifleBulletLifetime = 1.0;
constexpr double kMissileLifetime = 4.0;
constexpr double kMissileCooldown = 15.0;
constexpr double kLaserLifetime = 2.0;
constexpr double kLaserFreeze = 2.0;
constexpr double kLaserCooldown = 15.0;
constexpr double kZoomFirstShot = 0.04;
constexpr double kZoomBulletLifetime = 1.2;

constexpr float kPunchReach = 3.0f;
constexpr float kPunchBarDrop = 1.0f;
constexpr float kPunchHealthFactor = 8.0f;
constexpr float kLandingReach = 11.0f;
constexpr float kLandingBarDrop = 0.13f;
constexpr float kLandingHealthFactor = 1.0f;

constexpr float kClimbSpeed = 20.0f;
constexpr float kClimbForwardSpeed = 5.0f;

constexpr float kDefenderZoomTurn = -11.483f;
constexpr float kDestroyerZoomTurn = -16.08f;
constexpr float kDefenderZoomGunDrop = 0.1f;

constexpr std::string_view kPlaceholderName = "Robot2GunsPlaceholder";
constexpr std::string_view kGunGroup = "group5";
constexpr std::string_view kChest = "Chest";
constexpr std::string_view kGunHolder = "GunHolder";
constexpr std::string_view kTouchPad = "TouchPad";

// What each stored gun fires in zoom mode.
struct ZoomGun {
    std::string_view name;
    double period;
    std::string_view flash;
    std::string_view bullet;
};

constexpr std::array<ZoomGun, 4> kZoomGuns{{
    {stored_keys::kAssaultRifle, 0.15, resource_names::kMuzzleFlash,
     resource_names::kAssaultRifleBullet},
    {stored_keys::kHeavyGun, 0.12, resource_names::kMuzzleFlash, resource_names::kHeavyGunBullet},
    {stored_keys::kRailGun, 0.3, resource_names::kRailGunMuzzleFlash,
     resource_names::kRailGunBullet},
    {stored_keys::kPlasmaGun, 0.26, resource_names::kPlasmaGunMuzzleFlash,
     resource_names::kPlasmaGunBullet},
}};

const ZoomGun* zoom_gun(std::string_view stored_gun) {
    for (const ZoomGun& gun : kZoomGuns) {
        if (gun.name == stored_gun) {
            return &gun;
        }
    }
    return nullptr;
}

std::string stored_text(std::string_view key) {
    return current_store().get_string(key);
}

void set_button_enabled(const ObjectRef& object, bool enabled) {
    if (Button* button = component_on<Button>(object)) {
        button->set_enabled(enabled);
    }
}

void set_audio_enabled(SceneObject* object, bool enabled) {
    if (object == nullptr) {
        return;
    }
    if (AudioSource* source = object->get_component<AudioSource>()) {
        source->set_enabled(enabled);
    }
}

}  // namespace

RobotHandler::RobotHandler()
    : missile_cooldown_(kMissileCooldown, missleactive, missleBtnactive, misslebtndisable),
      laser_cooldown_(kLaserCooldown, laseractive, laserbtnactive, laserbtndisable) {}

void RobotHandler::Firee() {
    invoke_repeating("fire2", kRifleFirstShot, kRiflePeriod);
}

void RobotHandler::Stopfire() {
    cancel_invoke("fire2");
}

void RobotHandler::fire2() {
    // Every body fires the rifle bullet here; the stored gun only counts in zoom mode.
    if (!gunpoint) {
        log::error("RobotHandler on '{}': field 'gunpoint' is not set", object().path());
        return;
    }
    const glm::vec3 position = gunpoint->position();
    const glm::quat rotation = gunpoint->rotation();
    bulletclone = scene().spawn(resource_names::kAssaultRifleBullet, position, rotation);
    scene().spawn(resource_names::kMuzzleFlash, position, rotation);
    if (bulletclone) {
        scene().destroy(bulletclone, kRifleBulletLifetime);
    }
}

void RobotHandler::Punch() {
    start_routine("Punchh", Punchh());
}

void RobotHandler::Jump() {
    fazooltareen = true;
    if (!jumpimg) {
        objects::play<AudioSource>(jumpsound);
        play_body_animation("jumpup", "Jump");
        j = true;
        jumpimg = true;
        hold_mover_for_climb();
    }
    start_routine("jumpp", jumpp());
}

void RobotHandler::misselShoot() {
    if (!missleactive) {
        return;
    }
    if (!misslepoint) {
        log::error("RobotHandler on '{}': field 'misslepoint' is not set", object().path());
        return;
    }
    misselclone = scene().spawn(missel.name, misslepoint->position(), misslepoint->rotation());
    objects::play<AudioSource>(misselSound);
    missile_cooldown_.begin(time().time);
    start_routine("missleActivee", missile_cooldown_.wait_and_end());
    if (misselclone) {
        scene().destroy(misselclone, kMissileLifetime);
    }
}

void RobotHandler::laserShoot() {
    if (!laseractive) {
        return;
    }
    if (!gunpoint) {
        log::error("RobotHandler on '{}': field 'gunpoint' is not set", object().path());
        return;
    }
    laserclone = scene().spawn(lazer.name, gunpoint->position(), gunpoint->rotation());
    laser_cooldown_.begin(time().time);
    set_joystick_enabled(false);  // the Robot cannot be steered while it fires
    start_routine("laserActivee", laser_cooldown_.wait_and_end(
                                      kLaserFreeze, [this] { set_joystick_enabled(true); }));
    if (laserclone) {
        scene().destroy(laserclone, kLaserLifetime);
    }
}

void RobotHandler::ActivateCurRobot() {
    if (stored_text(stored_keys::kCurrentRobot) == stored_keys::kTitan) {
        set_active(robot3, false);
        set_active(robot2, false);
        set_active(robot, true);
    }
    if (stored_text(stored_keys::kCurrentRobot) == stored_keys::kDefender) {
        set_active(robot3, false);
        set_active(robot2, true);
        set_active(robot, false);
        if (!zoomed) {
            place_defender_guns(0.0f);  // zoom mode lowers the group; this puts it back
        }
    }
    if (stored_text(stored_keys::kCurrentRobot) == stored_keys::kDestroyer) {
        set_active(robot3, true);
        set_active(robot2, false);
        set_active(robot, false);
    }
}

void RobotHandler::ActivateCurGun() {
    for (const ObjectRef* body : {&robot, &robot2, &robot3}) {
        if (is_active(*body)) {
            zoomgun = FindObject::Find(body->get(), kGunHolder);
        }
    }
    if (!zoomed || !zoomgun) {
        return;
    }
    const std::string gun = stored_text(stored_keys::kCurrentGun);
    SceneObject& holder = *zoomgun;
    for (std::size_t i = 0; i < holder.child_count(); ++i) {
        if (SceneObject* model = holder.child(i)) {
            model->set_active(model->name() == gun);
        }
    }
}

void RobotHandler::Zoomshoot() {
    set_active(zoomfirepoint, true);
    set_active(zoomgun, true);
    zoomed = true;
    ActivateCurGun();
    set_active(zoomgun, true);  // the holder of the body shown now

    if (SceneObject* sounds = scene().find(object_names::kSounds)) {
        set_audio_enabled(FindObject::Find(sounds, object_names::kRunSound), false);
        set_audio_enabled(FindObject::Find(sounds, object_names::kWalkSound), false);
    }

    if (is_active(robot)) {
        if (Animation* clips = component_on<Animation>(robot)) {
            clips->play("shootidle");
        }
    }
    if (is_active(robot2)) {
        if (Animator* states = component_on<Animator>(robot2)) {
            states->play("ShootIdle");
        }
        turn_for_zoom(*robot2, defender_rest_rotation_, kDefenderZoomTurn);
        place_defender_guns(kDefenderZoomGunDrop);
    }
    if (is_active(robot3)) {
        if (Animator* states = component_on<Animator>(robot3)) {
            states->play("ShootIdle");
        }
        turn_for_zoom(*robot3, destroyer_rest_rotation_, kDestroyerZoomTurn);
    }

    if (SceneObject* level = scene().find(object_names::kLevel)) {
        if (SceneObject* touch_pad = FindObject::Find(level, kTouchPad)) {
            touch_pad->set_active(false);
        }
    }
    set_active(zoomoutbtn, true);
    set_active(zoombtn, false);
    set_active(normalcontrols, false);
    set_active(zoomcontrols, true);
    set_active(zoomcam, true);
    set_active(zoomJoystick, false);
    set_active(morviJoystick, false);
    set_active(bakicamry, false);
}

void RobotHandler::Zoomsout() {
    if (is_active(robot2)) {
        restore_from_zoom(*robot2, defender_rest_rotation_);
        place_defender_guns(0.0f);
    }
    if (is_active(robot3)) {
        restore_from_zoom(*robot3, destroyer_rest_rotation_);
    }

    if (SceneObject* level = scene().find(object_names::kLevel)) {
        if (SceneObject* touch_pad = FindObject::Find(level, kTouchPad)) {
            touch_pad->set_active(true);
        }
    }
    set_active(zoomfirepoint, false);
    set_active(zoomgun, false);
    zoomed = false;
    set_active(zoomoutbtn, false);
    set_active(zoombtn, true);
    set_active(normalcontrols, true);
    set_active(zoomcontrols, false);
    set_active(zoomcam, false);
    set_active(bakicamry, true);
    set_active(morviJoystick, true);

    if (!slots::player_dead) {
        play_body_animation("idle", "Idle");
    }
}

void RobotHandler::FireeZoom() {
    if (const ZoomGun* gun = zoom_gun(stored_text(stored_keys::kCurrentGun))) {
        invoke_repeating("fire2zoom", kZoomFirstShot, gun->period);
    }
}

void RobotHandler::StopfireZoom() {
    cancel_invoke("fire2zoom");
}

void RobotHandler::fire2zoom() {
    const ZoomGun* gun = zoom_gun(stored_text(stored_keys::kCurrentGun));
    if (gun == nullptr) {
        return;
    }
    if (!zoomfirepoint) {
        log::error("RobotHandler on '{}': field 'zoomfirepoint' is not set", object().path());
        return;
    }
    const glm::vec3 position = zoomfirepoint->position();
    const glm::quat rotation = zoomfirepoint->rotation();
    scene().spawn(gun->flash, position, rotation);
    bulletclone = scene().spawn(gun->bullet, position, rotation);
    if (bulletclone) {
        scene().destroy(bulletclone, kZoomBulletLifetime);
    }
}

void RobotHandler::on_first_frame() {
    robotHandler = this;

    SceneObject* level = scene().find(object_names::kLevel);
    if (level == nullptr) {
        log::error("RobotHandler on '{}': scene object 'level' not found", object().path());
    }
    robot = FindObject::Find(level, object_names::kTitanBody);
    robot2 = FindObject::Find(level, object_names::kDefenderBody);
    robot3 = FindObject::Find(level, object_names::kDestroyerBody);

    SceneObject& placeholder = scene().create_object(std::string(kPlaceholderName));
    Robot2GunsPlaceholder = &placeholder;
    SceneObject* gun_group = FindObject::Find(robot2.get(), kGunGroup);
    SceneObject* chest = FindObject::Find(robot2.get(), kChest);
    if (gun_group != nullptr) {
        placeholder.set_position(gun_group->position());
    }
    if (chest != nullptr) {
        placeholder.set_parent(chest, true);  // follows the chest from now on
    }
    if (robot2 && (gun_group == nullptr || chest == nullptr)) {
        log::error("RobotHandler on '{}': body '{}' lacks '{}' or '{}'", object().path(),
                   robot2->path(), kGunGroup, kChest);
    }

    if (frontjstick) {
        if (auto* mouse = frontjstick->get_component<joystickmouse>()) {
            mouse->set_enabled(false);
        }
    }
    set_joystick_enabled(true);
}

void RobotHandler::on_frame() {
    if (j) {
        if (SceneObject* root = parentrobot.get()) {
            const float dt = time().delta_time();
            root->translate({0.0f, kClimbSpeed * dt, 0.0f}, Space::World);
            root->translate({0.0f, 0.0f, kClimbForwardSpeed * dt}, Space::Self);
        }
        set_joystick_enabled(false);
        set_move_buttons_enabled(false);
        hold_mover_for_climb();
    }
    if (bubbles) {
        bubbles->set_active(WaterTrigger::activesunbtn);
    }
    missile_cooldown_.update_overlay(time().time);
    laser_cooldown_.update_overlay(time().time);
}

void RobotHandler::on_destroyed() {
    // A jump cut short by a scene change must not leave the joystick thinking it is airborne.
    if (!robotHandler || robotHandler.get() == this) {
        fazooltareen = false;
    }
}

Routine RobotHandler::Punchh() {
    const bool titan = titan_active();
    play_body_animation("kick", "Punch");
    set_button_enabled(punchbtn, false);
    set_button_enabled(jumpbtn, false);
    set_joystick_enabled(false);

    co_await wait_seconds(titan ? 1.0 : 0.7);
    set_active(punchRingeffect, true);
    set_active(punchcube, true);
    if (titan_active()) {
        co_await wait_seconds(0.1);
    }
    objects::play<AudioSource>(punchsound);
    strike_enemies(kPunchReach, kPunchBarDrop, kPunchHealthFactor);

    co_await wait_seconds(1.0);
    set_active(punchRingeffect, false);

    co_await wait_seconds(0.5);
    set_button_enabled(jumpbtn, true);
    set_active(punchcube, false);
    set_joystick_enabled(true);
    play_body_animation("idle", "Idle");
    set_button_enabled(punchbtn, true);
}

Routine RobotHandler::jumpp() {
    if (AudioSource* steps = walksound.get()) {
        steps->set_enabled(false);
    }
    co_await wait_seconds(0.8);

    j = false;
    fazooltareen = false;
    if (SceneObject* root = parentrobot.get()) {
        if (auto* mover = root->get_component<CharacterController>()) {
            mover->set_enabled(true);
        }
        // The motor's gravity alone brings the body down; a held jump input would relaunch it.
        if (auto* motor = root->get_component_in_children<CharacterMotor>(true)) {
            motor->jump = false;
        }
    }
    co_await wait_seconds(0.45);

    play_body_animation("jumpdown", "Idle");
    co_await wait_seconds(0.5);

    set_active(stuntcube, true);
    set_joystick_enabled(true);
    jumpimg = false;
    set_active(ringeffect, true);
    strike_enemies(kLandingReach, kLandingBarDrop, kLandingHealthFactor);
    co_await wait_seconds(0.5);

    if (titan_active()) {
        if (Animation* clips = component_on<Animation>(robot)) {
            clips->play("idle");
        }
    }
    co_await wait_seconds(0.25);

    set_active(stuntcube, false);
    set_move_buttons_enabled(true);
    set_active(ringeffect, false);
}

bool RobotHandler::titan_active() const {
    return is_active(robot);
}

void RobotHandler::play_body_animation(const char* titan_clip, const char* state) {
    if (is_active(robot)) {
        if (Animation* clips = component_on<Animation>(robot)) {
            clips->play(titan_clip);
        }
    }
    for (const ObjectRef* body : {&robot2, &robot3}) {
        if (is_active(*body)) {
            if (Animator* states = component_on<Animator>(*body)) {
                states->play(state);
            }
        }
    }
}

void RobotHandler::set_joystick_enabled(bool enabled) {
    if (!frontjstick) {
        return;
    }
    if (auto* stick = frontjstick->get_component<joystick>()) {
        stick->set_enabled(enabled);
    }
}

void RobotHandler::set_move_buttons_enabled(bool enabled) {
    set_button_enabled(jumpbtn, enabled);
    set_button_enabled(punchbtn, enabled);
}

void RobotHandler::hold_mover_for_climb() {
    if (SceneObject* root = parentrobot.get()) {
        if (auto* mover = root->get_component<CharacterController>()) {
            mover->set_enabled(false);
        }
    }
}

void RobotHandler::strike_enemies(float reach, float bar_drop, float health_factor) {
    for (SceneObject* enemy : scene().find_all_with_tag(tags::kEnemy)) {
        SceneObject* player = scene().find_with_tag(tags::kPlayer);
        if (player == nullptr) {
            return;  // nothing is in reach of a missing player
        }
        auto* target = enemy->get_component<StrikeTarget>();
        if (target == nullptr) {
            continue;
        }
        if (glm::distance(enemy->position(), player->position()) >= reach) {
            continue;
        }
        target->take_strike(bar_drop, health_factor);
    }
}

void RobotHandler::turn_for_zoom(SceneObject& body, std::optional<glm::quat>& rest, float degrees) {
    if (!rest) {
        rest = body.local_rotation();
    }
    body.rotate({0.0f, 1.0f, 0.0f}, degrees, Space::Self);
}

void RobotHandler::restore_from_zoom(SceneObject& body, std::optional<glm::quat>& rest) {
    // Undo every zoom turn at once, so turns cannot pile up over zoom cycles.
    if (rest) {
        body.set_local_rotation(*rest);
        rest.reset();
    }
}

void RobotHandler::place_defender_guns(float drop) {
    if (!Robot2GunsPlaceholder) {
        return;
    }
    if (SceneObject* gun_group = FindObject::Find(robot2.get(), kGunGroup)) {
        gun_group->set_position(Robot2GunsPlaceholder->position() - glm::vec3{0.0f, drop, 0.0f});
    }
}

}  // namespace triform
