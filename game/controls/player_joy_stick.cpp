/*
 * Drives the gun-carrying Robot's touch joystick: each frame it switches off both footstep sounds
 * and hands the held flag to the inherited drive. The class's overrides route play_band_clip and
 * play_idle_after_release to runWalkAnim and runIdleAnim, which pose the gun and animate whichever
 * of the three models are active. The run operations set isrunning and animIndex together, but the
 * run animation depends on isrunning as well as on the index passed in.
 */
#include "game/controls/player_joy_stick.h"

#include "game/common/find_object.h"
#include "game/common/names.h"
#include "game/controls/joystick_sounds.h"
#include "game/controls/model_anim.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace triform {

void PlayerJoyStick::reflect(TypeBuilder<PlayerJoyStick>& t) {
    t.field("player", &PlayerJoyStick::player)
        .field("robot", &PlayerJoyStick::robot)
        .field("robot2", &PlayerJoyStick::robot2)
        .field("robot3", &PlayerJoyStick::robot3)
        .field("gun", &PlayerJoyStick::gun)
        .field("emptygamobj", &PlayerJoyStick::emptygamobj)
        .field("gunstartposition", &PlayerJoyStick::gunstartposition)
        .field("isJoyStickTouched", &PlayerJoyStick::isJoyStickTouched);
    reflect_knob(t);
    t.field("animIndex", &PlayerJoyStick::animIndex)
        .field("controller", &PlayerJoyStick::controller)
        .field("runsound", &PlayerJoyStick::runsound)
        .field("walksound", &PlayerJoyStick::walksound)
        .op("moveJoyStick", &PlayerJoyStick::moveJoyStick)
        .op("moveHorseWithRotation", &PlayerJoyStick::moveHorseWithRotation)
        .op("runIdleAnim", &PlayerJoyStick::runIdleAnim)
        .op("runWalkAnim", &PlayerJoyStick::runWalkAnim)
        .op("runactive", &PlayerJoyStick::runactive)
        .op("runUpactive", &PlayerJoyStick::runUpactive)
        .op("runFalseCheck", &PlayerJoyStick::runFalseCheck);
}

namespace {

// The gun's poses in the Robot's hands, local Euler angles in degrees.
constexpr glm::vec3 kGunWalkingEuler{-226.618f, 71.30699f, -71.56598f};
constexpr glm::vec3 kGunIdleEuler{-249.865f, 124.259f, -28.151f};

}  // namespace

void PlayerJoyStick::runIdleAnim() {
    if (gun) {
        gun->set_local_position(gunstartposition);
        gun->set_local_euler_angles(kGunIdleEuler);
    }
    model_anim::play_models(robot, "shootidle", {robot2, robot3}, "ShootIdle");
    // Steps 1 to 2, and 2 back to 1. The index can therefore be 2 while isrunning is false, so it
    // does not tell by itself whether the Robot runs.
    animIndex = animIndex >= 2 ? 1 : animIndex + 1;
}

void PlayerJoyStick::runWalkAnim(int animIndexX) {
    if (animIndexX == 0 || animIndexX == 1) {
        // An unset gun skips only the pose; the models still animate. Without emptygamobj the gun
        // keeps its position and only its angles change.
        if (gun) {
            if (emptygamobj) {
                gun->set_local_position(emptygamobj->local_position());
            }
            gun->set_local_euler_angles(kGunWalkingEuler);
        }
        model_anim::play_models(robot, "shootwalk", {robot2, robot3}, "ShootWalk");
    } else if (animIndexX == 2 && isrunning) {
        // Index 2 without isrunning changes nothing, so the current animation carries on.
        model_anim::play_models(robot, "run", {robot2, robot3}, "Run");
    }
}

void PlayerJoyStick::runactive() {
    isrunning = true;
    animIndex = 2;
}

void PlayerJoyStick::runUpactive() {
    isrunning = false;
    animIndex = 1;
}

void PlayerJoyStick::runFalseCheck() {
    isrunning = false;
    animIndex = 1;
}

void PlayerJoyStick::on_first_frame() {
    // The lookups replace whatever the scene set in the three model fields. Without the level
    // object the fields keep their values.
    if (SceneObject* level = scene().find(object_names::kLevel)) {
        robot = FindObject::Find(level, object_names::kTitanBody);
        robot2 = FindObject::Find(level, object_names::kDefenderBody);
        robot3 = FindObject::Find(level, object_names::kDestroyerBody);
    } else {
        log::error("PlayerJoyStick on '{}': scene object 'level' not found", object().path());
    }
    if (gun) {
        // Must be read before a walking pose moves the gun, because runIdleAnim puts it back here.
        gunstartposition = gun->local_position();
    }
    take_knob_and_mover();
}

void PlayerJoyStick::on_frame() {
    // The armed walk is silent: footsteps belong to the plain Robot joystick.
    joystick_sounds::switch_sound(walksound, false);
    joystick_sounds::switch_sound(runsound, false);
    drive(isJoyStickTouched);
}

}  // namespace triform
