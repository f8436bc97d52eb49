#include "game/enemies/enemy_handler.h"

namespace triform {

void EnemyHandler::reflect(TypeBuilder<EnemyHandler>& t) {
    t.field("bullet", &EnemyHandler::bullet)
        .field("gunpoint", &EnemyHandler::gunpoint)
        .field("gunsound", &EnemyHandler::gunsound)
        .op("Fire", &EnemyHandler::Fire)
        .op("StopFiring", &EnemyHandler::StopFiring)
        .op("fire2", &EnemyHandler::fire2);
}

void EnemyHandler::Fire() {
    if (!is_invoking("fire2")) {
        invoke_repeating("fire2", 0.3, 0.4);
    }
}

void EnemyHandler::StopFiring() {
    cancel_invoke("fire2");
}

void EnemyHandler::fire2() {
    // Will spawn a bullet at gunpoint, play the gun sound, destroy the bullet after 1.2 s.
}

void EnemyHandler::on_first_frame() {
    // Will gunsound <- descendant "gunshot" of "sounds".
}

void EnemyHandler::on_frame() {
    // Will cancel fire2 when the player is out of this gun's reach (water, form).
}

}  // namespace triform
