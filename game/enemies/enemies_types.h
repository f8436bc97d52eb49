#pragma once
// Registers the behaviour types of game/enemies. Idempotent.

namespace triform {

void register_enemies_types();

}  // namespace triform
