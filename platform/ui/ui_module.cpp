/*
 * Ties the user interface's component types to their scene data names and hooks a UiSystem into
 * scene setup.
 */
#include "platform/ui/ui_module.h"

#include <memory>

#include "platform/core/engine.h"

namespace triform {

void register_ui_types() {
    register_type<Canvas>("Canvas");
    register_type<UiRect>("UiRect");
    register_type<Image>("Image");
    register_type<Text>("Text");
    register_type<Button>("Button");
    register_type<ScreenElement>("ScreenElement");
}

void install_ui(Engine& engine) {
    engine.add_scene_setup([](Scene& scene) {
        // If several setup callbacks were installed, the later ones find the first one's system
        // and add nothing.
        if (scene.system<UiSystem>() == nullptr) {
            scene.add_system(std::make_unique<UiSystem>(scene));
        }
    });
}

}  // namespace triform
