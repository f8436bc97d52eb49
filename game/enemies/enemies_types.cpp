#include "game/enemies/enemies_types.h"

#include "game/enemies/ai/ai_types.h"
#include "game/enemies/attack_controller.h"
#include "game/enemies/battle_behavior.h"
#include "game/enemies/enemy_handler.h"
#include "game/enemies/enemy_script.h"

namespace triform {

void register_enemies_types() {
    register_ai_types();
    register_type<EnemyScript>("EnemyScript");
    register_type<EnemyHandler>("EnemyHandler");
    register_type<BattleBehavior>("BattleBehavior");
    register_type<AttackController>("AttackController");
}

}  // namespace triform
