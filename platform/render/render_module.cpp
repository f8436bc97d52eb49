/*
 * Ties the render components to their type names and gives scenes the system that samples trails,
 * through a setup callback held by the engine.
 */
#include "platform/render/render_module.h"

#include <memory>

#include "platform/core/engine.h"
#include "platform/render/render_scene_system.h"

namespace triform {

void register_render_types() {
    register_type<MeshRenderer>("MeshRenderer");
    register_type<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    register_type<LineRenderer>("LineRenderer");
    register_type<TrailRenderer>("TrailRenderer");
    register_type<Camera>("Camera");
    register_type<MiniMap>("MiniMap");
}

void install_render(Engine& engine) {
    engine.add_scene_setup([](Scene& scene) {
        // Installing twice leaves two callbacks; the second finds the system present and adds
        // nothing.
        if (scene.system<RenderSceneSystem>() == nullptr) {
            scene.add_system(std::make_unique<RenderSceneSystem>(scene));
        }
    });
}

}  // namespace triform
