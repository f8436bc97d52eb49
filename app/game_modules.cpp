/*
 * Runs the registration and installation calls of the platform, game and demo parts. Registration
 * takes no engine, while installation acts on the one passed in; GameApp::init registers first,
 * then installs.
 */
#include "app/game_modules.h"

#include "app/demo/demo_panel.h"
#include "app/demo/demo_types.h"
#include "game/game_types.h"
#include "platform/ads/ads_module.h"
#include "platform/anim/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/nav/nav_module.h"
#include "platform/physics/physics_module.h"
#include "platform/render/render_module.h"
#include "platform/ui/ui_module.h"

namespace triform {

void register_all_types() {
    register_ui_types();
    register_render_types();
    register_physics_types();
    register_anim_types();
    register_audio_types();
    register_nav_types();
    register_game_types();
    register_demo_types();
    // register_demo_types covers only Spinner, so DemoPanel's registration rests on this line.
    register_type<DemoPanel>("DemoPanel");
}

void install_game_modules(Engine& engine, TestAdsProvider& ads, const ModuleOptions& options) {
    install_ui(engine);
    install_render(engine);
    install_physics(engine);
    install_animation(engine);
    // Only an empty sounds_dir falls back to the default; any other path is passed on as it is.
    install_audio(engine, options.audio_device,
                  options.sounds_dir.empty() ? default_sounds_dir() : options.sounds_dir);
    install_navigation(engine);
    install_ads(engine, ads);
}

}  // namespace triform
