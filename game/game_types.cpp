/*
 * Puts the registration of the flow, player, controls and enemy types behind one call, made in
 * that order.
 */
#include "game/game_types.h"

#include "game/controls/controls_types.h"
#include "game/enemies/enemies_types.h"
#include "game/flow/flow_types.h"
#include "game/player/player_types.h"

namespace triform {

void register_game_types() {
    register_flow_types();
    register_player_types();
    register_controls_types();
    register_enemies_types();
}

}  // namespace triform
