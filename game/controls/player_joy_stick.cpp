#include "game/controls/player_joy_stick.h"

#include <initializer_list>
#include <string_view>
#include "game/common/find_object.h"
#include "game/common/names.h"

#include "game/controls/model_anim.h"
#include "game/controls/touch_knob.h"
#include "platform/core/engine.h"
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
        .field("isJoyStickTouched", &PlayerJoyStick::isJoyStickTouched)
        .field("isMovingBackWard", &PlayerJoyStick::isMovingBackWard)
        .field("isrunning", &PlayerJoyStick::isrunning)
        .field("touchToWatch", &PlayerJoyStick::touchToWatch)
        .field("speed", &PlayerJoyStick::speed)
        .field("playerSpeed", &PlayerJoyStick::playerSpeed)
        .field("maxJoyDelta", &PlayerJoyStick::maxJoyDelta)
        .field("joystickOrigionalpos", &PlayerJoyStick::joystickOrigionalpos)
        .field("joyDelta", &PlayerJoyStick::joyDelta)
        .field("joyTrans", &PlayerJoyStick::joyTrans)
        .field("distanceSpeed", &PlayerJoyStick::distanceSpeed)
        .field("animIndex", &PlayerJoyStick::animIndex)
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

constexpr float kTurnDegreesPerSpeed = 35.0f;
// The gun's poses in the Robot's hands, local Euler angles in degrees.
constexpr glm::vec3 kGunWalkingEuler{-226.618f, 71.30699f, -71.56598f};
constexpr glm::vec3 kGunIdleEuler{-249.865f, 124.259f, -28.151f};

void play_models(const ObjectRef& clip_model, std::string_view clip,
                 std::initializer_list<ObjectRef> state_models, std::string_view state) {
    if (model_anim::active(clip_model.get())) {
        model_anim::play_clip(model_anim::clip_player(clip_model.get()), clip);
    }
    for (const ObjectRef& model : state_models) {
        if (model_anim::active(model.get())) {
            model_anim::play_state(model_anim::state_animator(model.get()), state);
        }
    }
}

}  // namespace

glm::vec3 PlayerJoyStick::moveJoyStick() {
    glm::vec3 knob;
    if (!touch_knob::begin_move(object(), touchToWatch, joystickOrigionalpos, maxJoyDelta, knob,
                                joyDelta, distanceSpeed, isMovingBackWard)) {
        return touch_knob::position(object());
    }
    const double d = distanceSpeed;
    const bool low = isMovingBackWard;
    if (d < 0.04 && low && !isrunning) {
        speed = -0.5f;
        runWalkAnim(0);
    } else if (d >= 0.04 && !low && !isrunning) {
        speed = 1.0f;
        runWalkAnim(1);
    } else if (isrunning && !low) {
        speed = 3.0f;
        runWalkAnim(2);
    }
    return knob;
}

void PlayerJoyStick::moveHorseWithRotation() {
    SceneObject* body = player.get();
    if (body == nullptr) {
        return;
    }
    // The turn grows with the speed factor and reverses while backing up.
    touch_knob::steer(*body, controller.get(), joyDelta.z * speed * kTurnDegreesPerSpeed,
                      time().delta_time() * playerSpeed * speed);
}

void PlayerJoyStick::runIdleAnim() {
    if (gun) {
        gun->set_local_position(gunstartposition);
        gun->set_local_euler_angles(kGunIdleEuler);
    }
    play_models(robot, "shootidle", {robot2, robot3}, "ShootIdle");
    animIndex = animIndex >= 2 ? 1 : animIndex + 1;
}

void PlayerJoyStick::runWalkAnim(int animIndexX) {
    if (animIndexX == 0 || animIndexX == 1) {
        if (gun) {
            if (emptygamobj) {
                gun->set_local_position(emptygamobj->local_position());
            }
            gun->set_local_euler_angles(kGunWalkingEuler);
        }
        play_models(robot, "shootwalk", {robot2, robot3}, "ShootWalk");
    } else if (animIndexX == 2 && isrunning) {
        play_models(robot, "run", {robot2, robot3}, "Run");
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
    if (SceneObject* level = scene().find(object_names::kLevel)) {
        robot = FindObject::Find(level, object_names::kTitanBody);
        robot2 = FindObject::Find(level, object_names::kDefenderBody);
        robot3 = FindObject::Find(level, object_names::kDestroyerBody);
    } else {
        log::error("PlayerJoyStick on '{}': scene object 'level' not found", object().path());
    }
    if (gun) {
        gunstartposition = gun->local_position();
    }
    joyTrans = object().ref();
    joystickOrigionalpos = touch_knob::position(object());
    controller = player ? player->get_component<CharacterController>() : nullptr;
    if (!controller) {
        log::error("PlayerJoyStick on '{}': field 'player' needs a body with a CharacterController",
                   object().path());
    }
}

void PlayerJoyStick::on_frame() {
    // The armed walk is silent: footsteps belong to the plain Robot joystick.
    if (AudioSource* s = walksound.get()) {
        s->set_enabled(false);
    }
    if (AudioSource* s = runsound.get()) {
        s->set_enabled(false);
    }
    if (touch_knob::drive_step(*this, isJoyStickTouched, touch_knob::ReleaseLine::ScreenEdge) ==
        touch_knob::Outcome::Released) {
        runIdleAnim();
    }
}

}  // namespace triform
