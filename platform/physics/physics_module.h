#pragma once
// Entry points of the physics module.
namespace triform {

class Engine;

// Registers the collider, rigid body and character component types (idempotent).
void register_physics_types();
// Gives every scene the engine makes from now on its own PhysicsWorld.
void install_physics(Engine& engine);

}  // namespace triform
