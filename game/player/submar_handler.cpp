/*
 * Fires the Submarine's gun, missile and laser and times the pause after the last two. The gun is
 * a repeating call to fire2 by name, which Stopfire cancels; the missile and the laser each test a
 * ready flag, spawn a copy from their muzzle and leave the wait to a WeaponCooldown routine. That
 * flag is shared by reference: begin() clears it at the shot and the routine's end() sets it
 * again. The per-frame update only redraws the overlays and never makes a weapon ready.
 */
#include "game/player/submar_handler.h"

#include "game/common/find_object.h"
#include "game/common/names.h"
#include "game/common/required_settings.h"
#include "game/controls/acting_stick.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace triform {

void SubmarHandler::reflect(TypeBuilder<SubmarHandler>& t) {
    t.static_field("subHandler", &SubmarHandler::subHandler)
        .field("submarine", &SubmarHandler::submarine)
        .field("gunpoint", &SubmarHandler::gunpoint)
        .field("gunshotsound", &SubmarHandler::gunshotsound)
        .field("joystickk", &SubmarHandler::joystickk)
        .field("bulletclone", &SubmarHandler::bulletclone)
        .field("misselclone", &SubmarHandler::misselclone)
        .field("laserclone", &SubmarHandler::laserclone)
        .field("missel", &SubmarHandler::missel)
        .field("misselSound", &SubmarHandler::misselSound)
        .field("missleBtnactive", &SubmarHandler::missleBtnactive)
        .field("misslebtndisable", &SubmarHandler::misslebtndisable)
        .field("lazer", &SubmarHandler::lazer)
        .field("laserbtnactive", &SubmarHandler::laserbtnactive)
        .field("laserbtndisable", &SubmarHandler::laserbtndisable)
        .field("laserpoint", &SubmarHandler::laserpoint)
        .field("missleactive", &SubmarHandler::missleactive)
        .field("laseractive", &SubmarHandler::laseractive)
        .check(&SubmarHandler::check)
        .op("Firee", &SubmarHandler::Firee)
        .op("Stopfire", &SubmarHandler::Stopfire)
        .op("fire2", &SubmarHandler::fire2)
        .op("misselShoot", &SubmarHandler::misselShoot)
        .op("laserShoot", &SubmarHandler::laserShoot);
}

namespace {

constexpr double kFirstShot = 0.06;
constexpr double kFirePeriod = 0.17;
// The Submarine's rounds carry further than the Robot's and the Shark's (1 s).
constexpr double kBulletLifetime = 1.7;
constexpr double kMissileLifetime = 4.0;
constexpr double kMissileCooldown = 15.0;
constexpr double kLaserLifetime = 2.0;
// Must not exceed kLaserCooldown, because the routine waits the difference, 15 - 2 = 13 s, after
// it gives the joystick back.
constexpr double kLaserFreeze = 2.0;
constexpr double kLaserCooldown = 15.0;

}  // namespace

// The cool-downs bind references to these fields, so they see what the fields hold at the time of
// use, not at construction. The fields are declared before both cool-downs in the class and
// therefore exist when these are built.
SubmarHandler::SubmarHandler()
    : missile_cooldown_(kMissileCooldown, missleactive, missleBtnactive, misslebtndisable),
      laser_cooldown_(kLaserCooldown, laseractive, laserbtnactive, laserbtndisable) {}

void SubmarHandler::check(std::vector<std::string>& problems) const {
    // The joystick is not required here: set_joystick_enabled does nothing without it.
    require_setting(problems, "submarine", static_cast<bool>(submarine));
    require_setting(problems, "gunpoint", static_cast<bool>(gunpoint));
    require_setting(problems, "missel", !missel.empty());
    require_setting(problems, "lazer", !lazer.empty());
    require_setting(problems, "laserpoint", static_cast<bool>(laserpoint));
}

void SubmarHandler::Firee() {
    // Stopfire cancels by this same string, so the two must stay equal.
    invoke_repeating("fire2", kFirstShot, kFirePeriod);
}

void SubmarHandler::Stopfire() {
    cancel_invoke("fire2");
}

void SubmarHandler::fire2() {
    if (!gunpoint) {
        log::error("SubmarHandler on '{}': field 'gunpoint' is not set", object().path());
        return;
    }
    bulletclone = scene().spawn(resource_names::kAssaultRifleBullet, gunpoint->position(),
                                gunpoint->rotation());
    objects::play<AudioSource>(gunshotsound);
    // The removal is booked on this copy at once, since the next shot overwrites bulletclone 0.17
    // s later. At that rate a life of 1.7 s keeps about ten bullets in the scene during steady
    // fire.
    if (bulletclone) {
        scene().destroy(bulletclone, kBulletLifetime);
    }
}

void SubmarHandler::misselShoot() {
    if (!missleactive) {
        return;
    }
    // Tested before begin(), so a missing muzzle costs no cool-down and leaves the missile ready.
    if (!gunpoint) {
        log::error("SubmarHandler on '{}': field 'gunpoint' is not set", object().path());
        return;
    }
    misselclone = scene().spawn(missel.name, gunpoint->position(), gunpoint->rotation());
    objects::play<AudioSource>(misselSound);
    // Begins whether or not the spawn gave a copy. A launch at time 100 shows a half-full overlay
    // at 107.5 and is ready again at about 115.
    missile_cooldown_.begin(time().time);
    start_routine("missleActivee", missile_cooldown_.wait_and_end());
    if (misselclone) {
        scene().destroy(misselclone, kMissileLifetime);
    }
}

void SubmarHandler::laserShoot() {
    if (!laseractive) {
        return;
    }
    if (!laserpoint) {
        log::error("SubmarHandler on '{}': field 'laserpoint' is not set", object().path());
        return;
    }
    laserclone = scene().spawn(lazer.name, laserpoint->position(), laserpoint->rotation());
    laser_cooldown_.begin(time().time);
    if (laserclone) {
        scene().destroy(laserclone, kLaserLifetime);
    }
    set_joystick_enabled(false);  // the Submarine holds still while it fires
    // The callback returns the joystick 2 s in, while the laser itself stays unready for the other
    // 13 s.
    start_routine("laserActivee", laser_cooldown_.wait_and_end(
                                      kLaserFreeze, [this] { set_joystick_enabled(true); }));
}

void SubmarHandler::on_first_frame() {
    subHandler = this;
    // The touch joystick or its mouse twin, as the platform decides.
    set_joystick_enabled(true);
}

void SubmarHandler::on_frame() {
    const double now = time().time;
    missile_cooldown_.update_overlay(now);
    laser_cooldown_.update_overlay(now);
}

void SubmarHandler::on_destroyed() {
    // Clears the shared reference only if it still names this object, so a handler that has since
    // taken over keeps its place.
    if (subHandler.get() == this) {
        subHandler = nullptr;
    }
}

void SubmarHandler::set_joystick_enabled(bool enabled) {
    if (SceneObject* o = joystickk.get()) {
        acting_stick::set_enabled(*o, enabled);
    }
}

}  // namespace triform
