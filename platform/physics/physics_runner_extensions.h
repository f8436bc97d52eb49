#pragma once

namespace triform {

// Adds the runner query {"contacts": "object/path"}: the paths of what the object's
// colliders touch now (triggers and collisions).
void register_physics_runner_extensions();

}  // namespace triform
