#pragma once
// Registers every game behaviour type. Idempotent.

namespace triform {

void register_game_types();

}  // namespace triform
