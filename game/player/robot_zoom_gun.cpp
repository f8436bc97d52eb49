/*
 * Picks a row from a table by the gun name in the store and fires with that row's bullet, flash
 * and period. start() reads the store once for the rate, while shoot() reads it again for each
 * shot. A name outside the table makes both do nothing.
 */
#include "game/player/robot_zoom_gun.h"

#include <array>
#include <string>
#include <string_view>

#include "game/common/names.h"
#include "game/common/stored_keys.h"
#include "game/player/robot_handler.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/store/current_store.h"

namespace triform {

namespace {

constexpr double kFirstShot = 0.04;
constexpr double kBulletLifetime = 1.2;

// What each stored gun fires in zoom mode.
struct ZoomGun {
    // Compared with the stored string exactly, so it has to be the same key that is written to the
    // store.
    std::string_view name;
    // Seconds between shots.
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

// The result points into the constant table, so it stays valid for the whole run; null means that
// no row matches.
const ZoomGun* stored_zoom_gun() {
    const std::string stored = current_store().get_string(stored_keys::kCurrentGun);
    for (const ZoomGun& gun : kZoomGuns) {
        if (gun.name == stored) {
            return &gun;
        }
    }
    return nullptr;
}

}  // namespace

void RobotZoomGun::start() {
    if (const ZoomGun* gun = stored_zoom_gun()) {
        // The period is fixed until the next start(): if the stored gun changes during a burst,
        // bullet and flash follow at the next shot but the rate does not.
        robot_.invoke_repeating("fire2zoom", kFirstShot, gun->period);
    }
}

void RobotZoomGun::stop() {
    robot_.cancel_invoke("fire2zoom");
}

void RobotZoomGun::shoot() {
    const ZoomGun* gun = stored_zoom_gun();
    if (gun == nullptr) {
        return;
    }
    if (!robot_.zoomfirepoint) {
        log::error("RobotHandler on '{}': field 'zoomfirepoint' is not set",
                   robot_.object().path());
        return;
    }
    Scene& scene = robot_.scene();
    const glm::vec3 position = robot_.zoomfirepoint->position();
    const glm::quat rotation = robot_.zoomfirepoint->rotation();
    scene.spawn(gun->flash, position, rotation);
    robot_.bulletclone = scene.spawn(gun->bullet, position, rotation);
    if (robot_.bulletclone) {
        scene.destroy(robot_.bulletclone, kBulletLifetime);
    }
}

}  // namespace triform
