/*
 * Handles the Shark's weapons and the display of its steering controls. Guns fire through a
 * repeating call, while missile and laser each go through their own WeaponCooldown, whose ready
 * flag is tested before a shot and whose overlay on_frame() refreshes. The laser also locks the
 * joystick found on front until a callback frees it. The static sharkHandler points to the
 * instance that last ran its first frame.
 */
#include "game/player/shark_movement.h"

#include "game/common/find_object.h"
#include "game/common/names.h"
#include "game/common/required_settings.h"
#include "game/controls/form_joystick.h"
#include "game/player/transform_script.h"
#include "game/player/water_trigger.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace triform {

void SharkMovement::reflect(TypeBuilder<SharkMovement>& t) {
    t.static_field("sharkHandler", &SharkMovement::sharkHandler)
        .field("shark", &SharkMovement::shark)
        .field("gunpoint1", &SharkMovement::gunpoint1)
        .field("gunpoint2", &SharkMovement::gunpoint2)
        .field("gunshotsound", &SharkMovement::gunshotsound)
        .field("joystickshark", &SharkMovement::joystickshark)
        .field("hide", &SharkMovement::hide)
        .field("front", &SharkMovement::front)
        .field("messagetext", &SharkMovement::messagetext)
        .field("misselclone1", &SharkMovement::misselclone1)
        .field("bulletClone1", &SharkMovement::bulletClone1)
        .field("bulletClone2", &SharkMovement::bulletClone2)
        .field("laserclone1", &SharkMovement::laserclone1)
        .field("laserclone2", &SharkMovement::laserclone2)
        .field("missels", &SharkMovement::missels)
        .field("misselSound", &SharkMovement::misselSound)
        .field("missleBtnactive", &SharkMovement::missleBtnactive)
        .field("misslebtndisable", &SharkMovement::misslebtndisable)
        .field("misslepoint1", &SharkMovement::misslepoint1)
        .field("lazer", &SharkMovement::lazer)
        .field("laserbtnactive", &SharkMovement::laserbtnactive)
        .field("laserbtndisable", &SharkMovement::laserbtndisable)
        .field("missleactive", &SharkMovement::missleactive)
        .field("laseractive", &SharkMovement::laseractive)
        .check(&SharkMovement::check)
        .op("FireShark", &SharkMovement::FireShark)
        .op("Stopfire", &SharkMovement::Stopfire)
        .op("fire2", &SharkMovement::fire2)
        .op("misselShoot", &SharkMovement::misselShoot)
        .op("laserShoot", &SharkMovement::laserShoot);
}

namespace {

using objects::set_active;

constexpr double kFirstShot = 0.06;
constexpr double kFirePeriod = 0.17;
constexpr double kBulletLifetime = 1.0;
constexpr double kMissileLifetime = 4.0;
constexpr double kMissileCooldown = 15.0;
// The beams vanish after 1.2 s but the joystick stays locked for 2.0 s, so the Shark stands still
// for another 0.8 s.
constexpr double kLaserLifetime = 1.2;
constexpr double kLaserFreeze = 2.0;
constexpr double kLaserCooldown = 15.0;

}  // namespace

// Each cool-down is given its own weapon's flag, button and overlay, in that order. misselShoot()
// and laserShoot() test the same two flags, so a mixed-up pair would let one weapon block the
// other.
SharkMovement::SharkMovement()
    : missile_cooldown_(kMissileCooldown, missleactive, missleBtnactive, misslebtndisable),
      laser_cooldown_(kLaserCooldown, laseractive, laserbtnactive, laserbtndisable) {}

// Reports the settings the shots cannot do without; sounds, buttons and overlays may stay unset
// without an entry here.
void SharkMovement::check(std::vector<std::string>& problems) const {
    require_setting(problems, "shark", static_cast<bool>(shark));
    require_setting(problems, "gunpoint1", static_cast<bool>(gunpoint1));
    require_setting(problems, "gunpoint2", static_cast<bool>(gunpoint2));
    require_setting(problems, "missels", !missels.empty());
    require_setting(problems, "misslepoint1", static_cast<bool>(misslepoint1));
    require_setting(problems, "lazer", !lazer.empty());
}

void SharkMovement::FireShark() {
    // The call is scheduled by name, so this string, the op registered in reflect() and the one in
    // Stopfire() must change together. Volleys fall at about 0.06, 0.23 and 0.40 s.
    invoke_repeating("fire2", kFirstShot, kFirePeriod);
}

void SharkMovement::Stopfire() {
    cancel_invoke("fire2");
}

void SharkMovement::fire2() {
    // Both guns fire or neither does: the test comes before the first spawn, so no single bullet
    // is left without its twin. If both points are unset, the message names gunpoint1.
    if (!gunpoint1 || !gunpoint2) {
        log::error("SharkMovement on '{}': field '{}' is not set", object().path(),
                   gunpoint1 ? "gunpoint2" : "gunpoint1");
        return;
    }
    bulletClone1 = scene().spawn(resource_names::kAssaultRifleBullet, gunpoint1->position(),
                                 gunpoint1->rotation());
    bulletClone2 = scene().spawn(resource_names::kAssaultRifleBullet, gunpoint2->position(),
                                 gunpoint2->rotation());
    objects::play<AudioSource>(gunshotsound);
    // Each handle is tested separately, so one failed spawn does not cost the other bullet its
    // timed destroy. The handles are overwritten by the next volley, 0.17 s later, which is why
    // the destroy is scheduled at once.
    for (const ObjectRef* bullet : {&bulletClone1, &bulletClone2}) {
        if (*bullet) {
            scene().destroy(*bullet, kBulletLifetime);
        }
    }
}

void SharkMovement::misselShoot() {
    if (!missleactive) {
        return;
    }
    // Tested before begin(), so a missing point does not start the 15 s wait.
    if (!misslepoint1) {
        log::error("SharkMovement on '{}': field 'misslepoint1' is not set", object().path());
        return;
    }
    misselclone1 = scene().spawn(missels.name, misslepoint1->position(), misslepoint1->rotation());
    objects::play<AudioSource>(misselSound);
    // Uses the same clock that on_frame() passes to update_overlay(), so the fill is measured from
    // this moment.
    missile_cooldown_.begin(time().time);
    start_routine("missleActivee", missile_cooldown_.wait_and_end());
    if (misselclone1) {
        scene().destroy(misselclone1, kMissileLifetime);
    }
}

void SharkMovement::laserShoot() {
    if (!laseractive) {
        return;
    }
    if (!gunpoint1 || !gunpoint2) {
        log::error("SharkMovement on '{}': field '{}' is not set", object().path(),
                   gunpoint1 ? "gunpoint2" : "gunpoint1");
        return;
    }
    laserclone1 = scene().spawn(lazer.name, gunpoint1->position(), gunpoint1->rotation());
    laserclone2 = scene().spawn(lazer.name, gunpoint2->position(), gunpoint2->rotation());
    laser_cooldown_.begin(time().time);
    // The lock comes after the early returns; a refused shot therefore cannot leave the joystick
    // disabled with no routine to free it.
    set_front_joystick_enabled(false);  // the Shark holds still while it fires
    // The callback holds a plain this pointer, so the component has to exist until the freeze
    // ends.
    start_routine("laserActivee", laser_cooldown_.wait_and_end(
                                      kLaserFreeze, [this] { set_front_joystick_enabled(true); }));
    for (const ObjectRef* beam : {&laserclone1, &laserclone2}) {
        if (*beam) {
            scene().destroy(*beam, kLaserLifetime);
        }
    }
}

void SharkMovement::on_first_frame() {
    sharkHandler = this;
}

void SharkMovement::on_frame() {
    // Every frame, whatever else showed or hid them: the Shark is steered only in water.
    if (WaterTrigger::activesunbtn) {
        set_active(hide, true);
        // During a transformation the joystick is left as it is, neither shown nor hidden; the
        // first frame after it shows the stick if the water flag is still set.
        if (!TransformScript::transforming) {
            set_active(joystickshark, true);
        }
        set_active(messagetext, false);
    } else {
        set_active(hide, false);
        set_active(joystickshark, false);
        set_active(messagetext, true);
    }
    // One reading of the clock serves both overlays.
    const double now = time().time;
    missile_cooldown_.update_overlay(now);
    laser_cooldown_.update_overlay(now);
}

void SharkMovement::on_destroyed() {
    // Clears the pointer only while it still refers to this instance. If another Shark has
    // registered since, destroying the older one must not wipe out the newer entry.
    if (sharkHandler.get() == this) {
        sharkHandler = nullptr;
    }
}

// Does nothing if front is unset or has no FormJoystick, so the laser still fires without a
// joystick to lock.
void SharkMovement::set_front_joystick_enabled(bool enabled) {
    // The Robot's `joystick` and the Shark's own are of one family; whichever front carries.
    if (SceneObject* o = front.get()) {
        if (auto* stick = o->get_component<FormJoystick>()) {
            stick->set_enabled(enabled);
        }
    }
}

}  // namespace triform
