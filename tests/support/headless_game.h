#pragma once
// The game's engine without a window: physics, animation, silent audio, the user interface,
// navigation, input, an in-memory store (the current store while this lives) and the build's
// content, with every component and behaviour type registered. The game tests' fixture and
// the benchmarks stand on it.
#include <memory>
#include <string>
#include <vector>

#include "game/game_types.h"
#include "platform/anim/animation_system.h"
#include "platform/app/app_services.h"
#include "platform/app/settings.h"
#include "platform/audio/audio_system.h"
#include "platform/content/content_catalog.h"
#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "platform/input/input.h"
#include "platform/nav/nav_module.h"
#include "platform/physics/physics_module.h"
#include "platform/store/current_store.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ui_module.h"

namespace triform {

class HeadlessGame {
  public:
    HeadlessGame() : app_(engine_), store_scope_(store_) {
        register_physics_types();
        register_anim_types();
        register_audio_types();
        register_ui_types();
        register_nav_types();
        register_game_types();
        // Every test starts from a fresh process's class-wide state.
        TypeRegistry::instance().reset_class_wide_fields(TypeRegistry::Reset::Everything);
        install_physics(engine_);
        install_animation(engine_);
        install_audio(engine_, false);
        install_ui(engine_);
        install_navigation(engine_);
        engine_.set_service<Input>(&input_);
        engine_.set_service<KeyValueStore>(&store_);
        engine_.set_service<AppServices>(&app_);
        engine_.set_service<Settings>(&settings_);
        input_.set_platform(RuntimePlatform::Headless);
        std::vector<std::string> errors;
        content_ = ContentCatalog::open(TRIFORM_CONTENT_DIR, errors);
        if (content_) {
            engine_.set_content(content_.get());
        } else {
            content_error_ = errors.empty() ? "the content did not open" : errors.front();
        }
    }
    ~HeadlessGame() {
        engine_.unload_scene();  // behaviours end before the store and the services
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    Engine& engine() { return engine_; }
    Input& input() { return input_; }
    MemoryStore& store() { return store_; }
    Settings& settings() { return settings_; }
    // Null when the build's content did not open; content_error() says why.
    ContentCatalog* content() { return content_.get(); }
    const std::string& content_error() const { return content_error_; }

  private:
    Engine engine_;
    Input input_;
    MemoryStore store_;
    Settings settings_;
    AppServices app_;
    ScopedCurrentStore store_scope_;
    std::unique_ptr<ContentCatalog> content_;
    std::string content_error_;
};

}  // namespace triform
