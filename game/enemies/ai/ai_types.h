#pragma once

namespace triform {

// Registers the AI framework's behaviours: movement controllers, transition hooks, sensors
// and the player marker (idempotent).
void register_ai_types();

}  // namespace triform
