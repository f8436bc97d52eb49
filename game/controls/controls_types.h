#pragma once
// Registers the behaviour types of game/controls. Idempotent.

namespace triform {

void register_controls_types();

}  // namespace triform
