/*
 * Runs a jump from two sides: start() sets the flags and launches the run() coroutine, while
 * climb() moves the root each frame for as long as the flag j is set. At the end of the climb
 * run() clears j, which hands the body back to its mover, and then steps through landing clip,
 * shock and unlocking on fixed waits, with no test for ground contact.
 */
#include "game/player/robot_jump.h"

#include "game/common/find_object.h"
#include "game/player/robot_bodies.h"
#include "game/player/robot_controls.h"
#include "game/player/robot_handler.h"
#include "game/player/robot_strike.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/character_motor.h"

namespace triform {

namespace {

constexpr float kClimbSpeed = 20.0f;
constexpr float kClimbForwardSpeed = 5.0f;
constexpr float kLandingReach = 11.0f;
constexpr float kLandingBarDrop = 0.13f;
constexpr float kLandingHealthFactor = 1.0f;

}  // namespace

void RobotJump::start() {
    RobotHandler::fazooltareen = true;
    if (!robot_.jumpimg) {
        objects::play<AudioSource>(robot_.jumpsound);
        bodies_.play_animation("jumpup", "Jump");
        robot_.j = true;
        robot_.jumpimg = true;
        hold_mover();
    }
    robot_.start_routine("jumpp", run());
}

void RobotJump::climb(float dt) {
    if (!robot_.j) {
        return;
    }
    if (SceneObject* root = robot_.parentrobot.get()) {
        // The rise uses world axes, so it stays vertical even if the root is tilted; the forward
        // part uses the root's own axes and follows its heading. Over the 0.8 s climb this gives
        // about 20 * 0.8 = 16 units up and 5 * 0.8 = 4 units forward.
        root->translate({0.0f, kClimbSpeed * dt, 0.0f}, Space::World);
        root->translate({0.0f, 0.0f, kClimbForwardSpeed * dt}, Space::Self);
    }
    robot_controls::set_joystick_enabled(robot_, false);
    robot_controls::set_move_buttons_enabled(robot_, false);
    hold_mover();
}

Routine RobotJump::run() {
    if (AudioSource* steps = robot_.walksound.get()) {
        steps->set_enabled(false);
    }
    co_await wait_seconds(0.8);

    // Must be cleared before the mover comes back on, or the next climb() would switch it off
    // again.
    robot_.j = false;
    RobotHandler::fazooltareen = false;
    if (SceneObject* root = robot_.parentrobot.get()) {
        if (auto* mover = root->get_component<CharacterController>()) {
            mover->set_enabled(true);
        }
        // The motor's gravity alone brings the body down; a held jump input would relaunch it.
        if (auto* motor = root->get_component_in_children<CharacterMotor>(true)) {
            motor->jump = false;
        }
    }
    co_await wait_seconds(0.45);

    bodies_.play_animation("jumpdown", "Idle");
    co_await wait_seconds(0.5);

    objects::set_active(robot_.stuntcube, true);
    // The joystick returns here, at 1.75 s, together with the permission for a new climb; the move
    // buttons stay locked for another 0.75 s.
    robot_controls::set_joystick_enabled(robot_, true);
    robot_.jumpimg = false;
    objects::set_active(robot_.ringeffect, true);
    strike_enemies_near_player(robot_.scene(), kLandingReach, kLandingBarDrop,
                               kLandingHealthFactor);
    co_await wait_seconds(0.5);

    if (bodies_.titan_active()) {
        if (Animation* clips = objects::component_on<Animation>(robot_.robot)) {
            clips->play("idle");
        }
    }
    co_await wait_seconds(0.25);

    objects::set_active(robot_.stuntcube, false);
    robot_controls::set_move_buttons_enabled(robot_, true);
    objects::set_active(robot_.ringeffect, false);
}

void RobotJump::hold_mover() {
    if (SceneObject* root = robot_.parentrobot.get()) {
        if (auto* mover = root->get_component<CharacterController>()) {
            mover->set_enabled(false);
        }
    }
}

}  // namespace triform
