#pragma once
// Entry points of the navigation module.
namespace triform {

class Engine;

// Registers NavMeshAgent and NavMeshSurface (idempotent).
void register_nav_types();
// Gives every scene the engine makes from now on its own NavigationSystem (idempotent).
void install_navigation(Engine& engine);

}  // namespace triform
