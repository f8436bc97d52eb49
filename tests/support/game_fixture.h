#pragma once
// The one-line context of game tests: an engine with physics, animation, silent audio, the
// user interface, input, an in-memory store and the build's content, every component and
// behaviour type registered. Build a scene in code (create/add, then start()) or load one
// (load_scene by name, load_scene_file by path), then step frames in simulated time.
#include <gtest/gtest.h>

#include <filesystem>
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
#include "platform/input/input.h"
#include "platform/nav/nav_module.h"
#include "platform/physics/physics_module.h"
#include "platform/store/current_store.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ui_module.h"

namespace triform {

class GameFixture : public testing::Test {
  public:
    GameFixture() : app_(engine_), store_scope_(store_) {
        register_physics_types();
        register_anim_types();
        register_audio_types();
        register_ui_types();
        register_nav_types();
        register_game_types();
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
        }
        scene_owner_ = engine_.make_scene("test");
        scene_ = scene_owner_.get();
    }
    ~GameFixture() override {
        engine_.unload_scene();  // behaviours end before the store
    }

    Engine& engine() { return engine_; }
    Scene& scene() { return engine_.scene() != nullptr ? *engine_.scene() : *scene_; }
    Input& input() { return input_; }
    MemoryStore& store() { return store_; }
    Settings& settings() { return settings_; }

    SceneObject& create(std::string name, SceneObject* parent = nullptr) {
        return scene_->create_object(std::move(name), parent);
    }
    // Starts the scene built with create().
    void start() { engine_.adopt_scene(std::move(scene_owner_)); }
    // Loads a scene of the build, or a scene file, and starts it; fails the test on errors.
    void load_scene(const std::string& name) { ASSERT_TRUE(engine_.load_scene_now(name)); }
    void load_scene_file(const std::filesystem::path& file) {
        auto scene = engine_.make_scene(file.stem().string());
        std::vector<std::string> errors;
        ASSERT_TRUE(content_ && content_->build_scene_file(*scene, file, errors))
            << testing::PrintToString(errors);
        engine_.adopt_scene(std::move(scene));
    }
    SceneObject* find(std::string_view path) { return engine_.scene()->find_path(path); }

    // One frame: input first, as the window and the runner do.
    void step(float seconds = 1.0f / 60.0f) {
        input_.begin_frame();
        engine_.step(seconds);
    }
    // Steps whole frames covering `seconds` of unscaled time.
    void step_seconds(double seconds, float frame = 1.0f / 60.0f) {
        const int frames = static_cast<int>(seconds / frame + 0.5);
        for (int i = 0; i < frames; ++i) {
            step(frame);
        }
    }

  private:
    Engine engine_;
    Input input_;
    MemoryStore store_;
    Settings settings_;
    AppServices app_;
    ScopedCurrentStore store_scope_;
    std::unique_ptr<ContentCatalog> content_;
    std::unique_ptr<Scene> scene_owner_;
    Scene* scene_ = nullptr;
};

}  // namespace triform
