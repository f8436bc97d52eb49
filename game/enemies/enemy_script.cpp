#include "game/enemies/enemy_script.h"

namespace triform {

void EnemyScript::reflect(TypeBuilder<EnemyScript>& t) {
    t.field("playerr", &EnemyScript::playerr)
        .field("enemyrobo", &EnemyScript::enemyrobo)
        .field("cube", &EnemyScript::cube)
        .field("enemyhealthbar", &EnemyScript::enemyhealthbar)
        .field("explosionSubmarine", &EnemyScript::explosionSubmarine)
        .field("explosionlandEnemy", &EnemyScript::explosionlandEnemy)
        .field("subamrinePolyMesh", &EnemyScript::subamrinePolyMesh)
        .field("exlosionsoun", &EnemyScript::exlosionsoun)
        .field("isdead", &EnemyScript::isdead)
        .field("enemyhealth", &EnemyScript::enemyhealth)
        .field("decreaseHealth", &EnemyScript::decreaseHealth)
        .field("distance", &EnemyScript::distance);
}

void EnemyScript::on_frame() {
    // Will enemy submarine pursuit and fire; death check.
}

void EnemyScript::on_collision_begin(const CollisionInfo& /*collision*/) {
    // Will damage by the projectile's tag and name.
}

Routine EnemyScript::dead() {
    // Will death animation or explosion, then count the kill and destroy the enemy.
    co_return;
}

}  // namespace triform
