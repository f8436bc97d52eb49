#include "game/flow/game_over_manager.h"

namespace triform {

void GameOverManager::reflect(TypeBuilder<GameOverManager>& t) {
    t.static_field("THIS", &GameOverManager::THIS)
        .static_field("dead", &GameOverManager::dead)
        .static_field("ReviveImmunity", &GameOverManager::ReviveImmunity)
        .field("levelfailpanel", &GameOverManager::levelfailpanel);
}

}  // namespace triform
