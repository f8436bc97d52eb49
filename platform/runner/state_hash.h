#pragma once
// A hash of the simulation state, equal for two runs of the same binary that played the same
// frames: the clock, every object in hierarchy order (path, active flags, local pose), each
// component's enabled flag and registered fields, and every class-wide field.
#include <cstdint>
#include <string>

namespace triform {

class Engine;

std::uint64_t state_hash(const Engine& engine);
// The hash as 16 hex digits, the form runner lines print.
std::string state_hash_text(const Engine& engine);

}  // namespace triform
