/*
 * Drives the armed Robot from a mouse or a finger. Each frame first turns Z key presses and
 * releases into isrunning, then runs drive_frame, which calls back into moveJoyStick while the
 * knob is held, and last returns to the idle pose if the knob was let go. moveJoyStick picks the
 * speed from the knob's height and distance and starts the walk or run animation. The held flag is
 * static, so all instances share one hold.
 */
#include "game/controls/player_joy_stick_mouse1.h"

#include "game/controls/model_anim.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"

namespace triform {

void PlayerJoyStickMouse1::reflect(TypeBuilder<PlayerJoyStickMouse1>& t) {
    t.static_field("isJoyStickTouched", &PlayerJoyStickMouse1::isJoyStickTouched)
        .field("player", &PlayerJoyStickMouse1::player)
        .field("robot", &PlayerJoyStickMouse1::robot)
        .field("robot2", &PlayerJoyStickMouse1::robot2)
        .field("robot3", &PlayerJoyStickMouse1::robot3)
        .field("gun", &PlayerJoyStickMouse1::gun)
        .field("emptygamobj", &PlayerJoyStickMouse1::emptygamobj)
        .field("gunstartposition", &PlayerJoyStickMouse1::gunstartposition);
    reflect_knob(t);
    reflect_pointer(t);
    t.field("animIndex", &PlayerJoyStickMouse1::animIndex)
        .field("controller", &PlayerJoyStickMouse1::controller)
        .op("moveJoyStick", &PlayerJoyStickMouse1::moveJoyStick)
        .op("moveHorseWithRotation", &PlayerJoyStickMouse1::moveHorseWithRotation)
        .op("runactive", &PlayerJoyStickMouse1::runactive)
        .op("runUpactive", &PlayerJoyStickMouse1::runUpactive)
        .op("runIdleAnim", &PlayerJoyStickMouse1::runIdleAnim)
        .op("runWalkAnim", &PlayerJoyStickMouse1::runWalkAnim);
}

namespace {

// Below this height the armed knob backs up.
constexpr float kLowHeight = 0.163301f;
// The gun's poses in the Robot's hands, local Euler angles in degrees.
constexpr glm::vec3 kGunWalkingEuler{-226.618f, 71.30699f, -71.56598f};
constexpr glm::vec3 kGunIdleEuler{-249.865f, 124.259f, -28.151f};

}  // namespace

glm::vec3 PlayerJoyStickMouse1::moveJoyStick() {
    const float height = touch_knob::position(object()).y;  // before this frame's move
    const glm::vec3 knob = follow_pointer();
    const bool low = height < kLowHeight;
    // Replaces the value follow_pointer has just set with its own limit of 0.2, so it must come
    // after that call. A knob at height 0.18 is low there but not here.
    isMovingBackWard = low;
    const double d = distanceSpeed;
    // The order matters: a short or low pull backs up even during a run, and a run then takes
    // precedence over the walking distance. With d at 0.05 and the knob not low, speed is 3 in a
    // run and 1 otherwise.
    if (d < 0.04 || low) {
        speed = -0.5f;
        isrunning = false;  // drawing the knob back ends a run until Z goes down again
        runWalkAnim(0);
    } else if (isrunning) {
        speed = 3.0f;
        runWalkAnim(2);
    } else if (d <= 0.07) {
        speed = 1.0f;
    }
    return knob;
}

void PlayerJoyStickMouse1::runactive() {
    isrunning = true;
    animIndex = 2;
}

void PlayerJoyStickMouse1::runUpactive() {
    isrunning = false;
    animIndex = 1;
}

void PlayerJoyStickMouse1::runIdleAnim() {
    if (gun) {
        gun->set_local_position(gunstartposition);
        gun->set_local_euler_angles(kGunIdleEuler);
    }
    model_anim::play_models(robot, "shootidle", {robot2, robot3}, "ShootIdle");
    // Alternates between 1 and 2 on successive calls and leaves isrunning alone.
    animIndex = animIndex >= 2 ? 1 : animIndex + 1;
}

void PlayerJoyStickMouse1::runWalkAnim(int animIndexX) {
    if (animIndexX == 0 || animIndexX == 1) {
        if (gun) {
            if (emptygamobj) {
                gun->set_local_position(emptygamobj->local_position());
            }
            gun->set_local_euler_angles(kGunWalkingEuler);
        }
        // play_models does not restart what is already playing, so moveJoyStick can ask for this
        // on every driven frame.
        model_anim::play_models(robot, "shootwalk", {robot2, robot3}, "ShootWalk");
    } else if (animIndexX == 2 && isrunning) {
        model_anim::play_models(robot, "run", {robot2, robot3}, "Run");
    }
}

void PlayerJoyStickMouse1::on_first_frame() {
    if (gun) {
        // The rest position runIdleAnim returns the gun to, so it has to be taken before a walking
        // pose is applied.
        gunstartposition = gun->local_position();
    }
    isrunning = false;
    take_knob_and_mover();
}

void PlayerJoyStickMouse1::on_frame() {
    if (const Input* input = engine().service<Input>()) {
        // Read before drive_frame so that a press or release already counts in this frame's
        // moveJoyStick. Only the key's edges are used, so holding Z does not restart a run that
        // has ended.
        if (input->key_down(Key::Z)) {
            runactive();
        } else if (input->key_up(Key::Z)) {
            runUpactive();
        }
    }
    const mouse_knob::Outcome outcome = drive_frame(*this, isJoyStickTouched);
    // The remaining outcomes are the three kinds of release. Idle is also returned while nobody
    // holds the knob, so leaving it out makes the idle pose start once per release and not every
    // frame.
    if (outcome != mouse_knob::Outcome::Idle && outcome != mouse_knob::Outcome::Drive) {
        runIdleAnim();
    }
}

}  // namespace triform
