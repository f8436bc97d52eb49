#pragma once
// The one-line context of game tests: the headless game (support/headless_game.h) and a
// scene. Build a scene in code (create/add, then start()) or load one (load_scene by name,
// load_scene_file by path), then step frames in simulated time.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/headless_game.h"

namespace triform {

class GameFixture : public testing::Test {
  public:
    GameFixture() {
        scene_owner_ = engine_.make_scene("test");
        scene_ = scene_owner_.get();
    }
    ~GameFixture() override {
        engine_.unload_scene();  // behaviours end before the store
    }

    Engine& engine() { return engine_; }
    Scene& scene() { return engine_.scene() != nullptr ? *engine_.scene() : *scene_; }
    Input& input() { return game_.input(); }
    MemoryStore& store() { return game_.store(); }
    Settings& settings() { return game_.settings(); }
    TestAdsProvider& ads() { return game_.ads(); }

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
        ASSERT_TRUE(game_.content() && game_.content()->build_scene_file(*scene, file, errors))
            << testing::PrintToString(errors);
        engine_.adopt_scene(std::move(scene));
    }
    SceneObject* find(std::string_view path) { return engine_.scene()->find_path(path); }

    // One frame: input first, as the window and the runner do.
    void step(float seconds = 1.0f / 60.0f) {
        game_.input().begin_frame();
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
    HeadlessGame game_;
    Engine& engine_ = game_.engine();
    std::unique_ptr<Scene> scene_owner_;
    Scene* scene_ = nullptr;
};

}  // namespace triform
