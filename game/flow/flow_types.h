#pragma once
// Registers the behaviour types of game/flow. Idempotent.

namespace triform {

void register_flow_types();

}  // namespace triform
