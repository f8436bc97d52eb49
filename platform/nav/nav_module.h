#pragma once
// Entry points of the navigation module.
namespace triform {

class Engine;

// Registers NavMeshAgent and NavMeshSurface (idempotent).
void register_nav_types();
// Gives every scene the engine makes from now on its own NavigationSystem (idempotent).
void install_navigation(Engine& engine);
// Adds the runner query "agent": {on_mesh, destination, remaining_distance, velocity}.
void register_nav_runner_extensions();

}  // namespace triform
