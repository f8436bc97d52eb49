/*
 * Plays a punch as one coroutine: lock the controls, wait for the swing, strike, then unlock in
 * stages. The punch button is enabled last, after the idle clip has started, so its next press
 * finds the whole sequence finished.
 */
#include "game/player/robot_punch.h"

#include "game/common/find_object.h"
#include "game/player/robot_bodies.h"
#include "game/player/robot_controls.h"
#include "game/player/robot_handler.h"
#include "game/player/robot_strike.h"
#include "platform/audio/audio_source.h"

namespace triform {

namespace {

constexpr float kReach = 3.0f;
constexpr float kBarDrop = 1.0f;
constexpr float kHealthFactor = 8.0f;

using robot_controls::set_button_enabled;

}  // namespace

void RobotPunch::start() {
    robot_.start_routine("Punchh", run());
}

Routine RobotPunch::run() {
    const bool titan = bodies_.titan_active();
    bodies_.play_animation("kick", "Punch");
    set_button_enabled(robot_.punchbtn, false);
    set_button_enabled(robot_.jumpbtn, false);
    robot_controls::set_joystick_enabled(robot_, false);

    // The wait lines the strike up with the body's swing. A titan strikes at 1.0 + 0.1 = 1.1 s and
    // is free at 2.6 s; another body strikes at 0.7 s and is free at 2.2 s.
    co_await wait_seconds(titan ? 1.0 : 0.7);
    objects::set_active(robot_.punchRingeffect, true);
    objects::set_active(robot_.punchcube, true);
    if (bodies_.titan_active()) {
        co_await wait_seconds(0.1);
    }
    objects::play<AudioSource>(robot_.punchsound);
    strike_enemies_near_player(robot_.scene(), kReach, kBarDrop, kHealthFactor);

    co_await wait_seconds(1.0);
    objects::set_active(robot_.punchRingeffect, false);

    co_await wait_seconds(0.5);
    set_button_enabled(robot_.jumpbtn, true);
    objects::set_active(robot_.punchcube, false);
    robot_controls::set_joystick_enabled(robot_, true);
    bodies_.play_animation("idle", "Idle");
    set_button_enabled(robot_.punchbtn, true);
}

}  // namespace triform
