/*
 * Shoots through a repeating fire2 invoke that Fire starts and StopFiring cancels. Other
 * behaviours decide when to shoot; the per-frame check here only vetoes, cancelling the repeat
 * while the water flag or the player's form rules it out.
 */
#include "game/enemies/enemy_handler.h"

#include "game/common/find_object.h"
#include "game/common/form.h"
#include "game/common/names.h"
#include "game/player/water_trigger.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"

namespace triform {

namespace {

constexpr std::string_view kRobotGunName = "Cubee";
constexpr std::string_view kSubmarineGunName = "Cube";
constexpr double kBulletLifetime = 1.2;

}  // namespace

void EnemyHandler::reflect(TypeBuilder<EnemyHandler>& t) {
    t.field("bullet", &EnemyHandler::bullet)
        .field("gunpoint", &EnemyHandler::gunpoint)
        .field("gunsound", &EnemyHandler::gunsound)
        .op("Fire", &EnemyHandler::Fire)
        .op("StopFiring", &EnemyHandler::StopFiring)
        .op("fire2", &EnemyHandler::fire2);
}

void EnemyHandler::Fire() {
    // The first shot comes after 0.3 s and the rest every 0.4 s. BattleBehavior calls Fire every
    // 0.15 s, so without this check new repeats would be scheduled before the first shot was due.
    if (!is_invoking("fire2")) {
        invoke_repeating("fire2", 0.3, 0.4);
    }
}

void EnemyHandler::StopFiring() {
    cancel_invoke("fire2");
}

void EnemyHandler::fire2() {
    SceneObject* muzzle = gunpoint.get();
    if (muzzle == nullptr || bullet.empty()) {
        return;
    }
    ObjectRef shot = scene().spawn(bullet.name, muzzle->position(), muzzle->rotation());
    if (SceneObject* sound_object = gunsound.get()) {
        if (auto* sound = sound_object->get_component<AudioSource>()) {
            sound->play();
        }
    }
    // With a shot every 0.4 s and a life of 1.2 s, a gun has about three bullets in flight at
    // once.
    if (shot) {
        scene().destroy(shot, kBulletLifetime);
    }
}

void EnemyHandler::on_first_frame() {
    // The shared sounds sit in the play area, which is still off while a level's intro runs
    // and its enemies start.
    SceneObject* sounds = FindObject::FindInScene(scene(), object_names::kSounds);
    // If the shared sound is not found, the gunsound assigned beforehand stays in use.
    if (SceneObject* shared = FindObject::Find(sounds, object_names::kGunshotSound)) {
        gunsound = shared;
    }
}

void EnemyHandler::on_frame() {
    const bool in_water = WaterTrigger::activesunbtn;
    const std::string& gun_name = object().name();
    // The gun object's own name selects the rule, and a gun with another name is never vetoed. An
    // unknown player form is treated as Robot, so it does not stop a robot's gun on land.
    if (gun_name == kRobotGunName) {
        // A robot on land shoots only at the Robot form out of water.
        if (in_water || is_water_form(current_form().value_or(Form::Robot))) {
            cancel_invoke("fire2");
        }
    } else if (gun_name == kSubmarineGunName) {
        if (!in_water) {
            cancel_invoke("fire2");
        }
    }
}

}  // namespace triform
