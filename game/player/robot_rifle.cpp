/*
 * Fires the rifle by scheduling a repeating call by name on the handler; start() and stop() must
 * use the same name, or the shots would go on after release.
 */
#include "game/player/robot_rifle.h"

#include "game/common/names.h"
#include "game/player/robot_handler.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace triform {

namespace {

constexpr double kFirstShot = 0.06;
constexpr double kPeriod = 0.15;
constexpr double kBulletLifetime = 1.0;

}  // namespace

void RobotRifle::start() {
    // Shots fall at about 0.06, 0.21 and 0.36 s after the press.
    robot_.invoke_repeating("fire2", kFirstShot, kPeriod);
}

void RobotRifle::stop() {
    robot_.cancel_invoke("fire2");
}

void RobotRifle::shoot() {
    if (!robot_.gunpoint) {
        log::error("RobotHandler on '{}': field 'gunpoint' is not set", robot_.object().path());
        return;
    }
    Scene& scene = robot_.scene();
    const glm::vec3 position = robot_.gunpoint->position();
    const glm::quat rotation = robot_.gunpoint->rotation();
    robot_.bulletclone = scene.spawn(resource_names::kAssaultRifleBullet, position, rotation);
    scene.spawn(resource_names::kMuzzleFlash, position, rotation);
    // The next shot overwrites this handle, so the bullet's destroy has to be scheduled now.
    if (robot_.bulletclone) {
        scene.destroy(robot_.bulletclone, kBulletLifetime);
    }
}

}  // namespace triform
