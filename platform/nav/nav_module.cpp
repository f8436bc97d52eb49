/*
 * Makes the navigation components known by name and adds a NavigationSystem to scenes through a
 * setup callback.
 */
#include "platform/nav/nav_module.h"

#include "platform/core/engine.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/navigation_system.h"

namespace triform {

void register_nav_types() {
    register_type<NavMeshAgent>("NavMeshAgent");
    register_type<NavMeshSurface>("NavMeshSurface");
}

void install_navigation(Engine& engine) {
    engine.add_scene_setup([](Scene& scene) {
        // Installing twice adds two callbacks; this check keeps the second from adding another
        // system.
        if (scene.system<NavigationSystem>() == nullptr) {
            scene.add_system(std::make_unique<NavigationSystem>(scene));
        }
    });
}

}  // namespace triform
