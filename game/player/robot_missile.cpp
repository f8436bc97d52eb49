/*
 * Launches one missile per cool-down, with the spawn handle kept in the handler. Both early
 * returns in launch() come before the spawn and before begin(), so a press during the cool-down or
 * with no missile point leaves sound, timer and handle untouched.
 */
#include "game/player/robot_missile.h"

#include "game/common/find_object.h"
#include "game/player/robot_handler.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace triform {

namespace {

constexpr double kLifetime = 4.0;
constexpr double kCooldown = 15.0;

}  // namespace

RobotMissile::RobotMissile(RobotHandler& robot)
    : robot_(robot),
      cooldown_(kCooldown, robot.missleactive, robot.missleBtnactive, robot.misslebtndisable) {}

void RobotMissile::launch() {
    if (!cooldown_.ready()) {
        return;
    }
    if (!robot_.misslepoint) {
        log::error("RobotHandler on '{}': field 'misslepoint' is not set", robot_.object().path());
        return;
    }
    Scene& scene = robot_.scene();
    robot_.misselclone = scene.spawn(robot_.missel.name, robot_.misslepoint->position(),
                                     robot_.misslepoint->rotation());
    objects::play<AudioSource>(robot_.misselSound);
    cooldown_.begin(robot_.time().time);
    robot_.start_routine("missleActivee", cooldown_.wait_and_end());
    // The destroy is scheduled at launch, so the missile goes after 4 s whether or not it has hit
    // something; an empty handle is skipped.
    if (robot_.misselclone) {
        scene.destroy(robot_.misselclone, kLifetime);
    }
}

}  // namespace triform
