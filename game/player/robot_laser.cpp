/*
 * Fires the beam and ties it to a cool-down and a joystick lock. fire() tests readiness and the
 * gun point before it changes anything, so a refused shot costs nothing; the joystick is released
 * later by the callback given to the cool-down routine.
 */
#include "game/player/robot_laser.h"

#include "game/player/robot_controls.h"
#include "game/player/robot_handler.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace triform {

namespace {

constexpr double kLifetime = 2.0;
constexpr double kFreeze = 2.0;
constexpr double kCooldown = 15.0;

}  // namespace

RobotLaser::RobotLaser(RobotHandler& robot)
    : robot_(robot),
      cooldown_(kCooldown, robot.laseractive, robot.laserbtnactive, robot.laserbtndisable) {}

void RobotLaser::fire() {
    if (!cooldown_.ready()) {
        return;
    }
    if (!robot_.gunpoint) {
        log::error("RobotHandler on '{}': field 'gunpoint' is not set", robot_.object().path());
        return;
    }
    Scene& scene = robot_.scene();
    robot_.laserclone =
        scene.spawn(robot_.lazer.name, robot_.gunpoint->position(), robot_.gunpoint->rotation());
    cooldown_.begin(robot_.time().time);
    robot_controls::set_joystick_enabled(robot_, false);  // the Robot cannot be steered meanwhile
    // The callback runs after fire() has returned, so it refers to the handler itself and not to
    // this object or a local copy.
    RobotHandler& robot = robot_;
    robot_.start_routine("laserActivee", cooldown_.wait_and_end(kFreeze, [&robot] {
        robot_controls::set_joystick_enabled(robot, true);
    }));
    // An empty spawn result still uses up the cool-down.
    if (robot_.laserclone) {
        scene.destroy(robot_.laserclone, kLifetime);
    }
}

}  // namespace triform
