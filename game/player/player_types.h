#pragma once
// Registers the behaviour types of game/player. Idempotent.

namespace triform {

void register_player_types();

}  // namespace triform
