/*
 * Drives the game frame by frame: step() advances the clocks, runs as many fixed physics steps as
 * the scaled time has earned, and takes the scene through its frame phases. Scenes start empty in
 * make_scene(), are filled by the content source or another caller, and go live through
 * switch_to(), which load_scene_now() and adopt_scene() share. load_scene() just records a name,
 * and step() acts on it once the scene has finished its frame.
 */
#include "platform/core/engine.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/type_registry.h"

namespace triform {
namespace {
Engine* g_current = nullptr;
constexpr int kMaxPhysicsStepsPerFrame = 20;
}  // namespace

Engine::Engine() : previous_current_(g_current) {
    g_current = this;
}

Engine::~Engine() {
    // The scene goes while this engine is still current, so code run by its objects' destroyed
    // calls finds the right engine through current().
    scene_.reset();
    if (g_current == this) {
        g_current = previous_current_;
    }
}

Engine* Engine::current() {
    return g_current;
}

void Engine::set_time_scale(float scale) {
    time_.time_scale = scale > 0.0f ? std::min(scale, kMaxTimeScale) : 0.0f;
}

void Engine::add_scene_setup(std::function<void(Scene&)> setup) {
    scene_setups_.push_back(std::move(setup));
}

void Engine::add_scene_started_listener(std::function<void(Scene&)> listener) {
    scene_started_listeners_.push_back(std::move(listener));
}

int Engine::add_scene_starting_listener(std::function<void(const std::string&)> listener) {
    scene_starting_listeners_.emplace_back(++next_listener_id_, std::move(listener));
    return next_listener_id_;
}

void Engine::remove_scene_starting_listener(int id) {
    std::erase_if(scene_starting_listeners_, [id](const auto& entry) { return entry.first == id; });
}

std::unique_ptr<Scene> Engine::make_scene(std::string name) {
    auto scene = std::make_unique<Scene>(*this, std::move(name));
    for (const auto& setup : scene_setups_) {
        setup(*scene);
    }
    return scene;
}

std::string Engine::active_scene_name() const {
    return scene_ ? scene_->name() : std::string();
}

bool Engine::load_scene(std::string_view name) {
    if (content_ == nullptr || !content_->has_scene(name)) {
        log::error("Scene '{}' is not in the build; staying in '{}'", name, active_scene_name());
        return false;
    }
    pending_scene_ = std::string(name);
    return true;
}

bool Engine::load_scene_now(std::string_view name) {
    if (content_ == nullptr || !content_->has_scene(name)) {
        log::error("Scene '{}' is not in the build", name);
        return false;
    }
    // The new scene is built completely before the running one is touched, so a failed build just
    // drops `next` and the game carries on.
    std::unique_ptr<Scene> next = make_scene(std::string(name));
    std::vector<std::string> errors;
    if (!content_->build_scene(*next, name, errors)) {
        log::error("Scene '{}' is invalid and was not loaded:", name);
        for (const std::string& e : errors) {
            log::error("  {}", e);
        }
        return false;
    }
    switch_to(std::move(next), true);
    return true;
}

void Engine::adopt_scene(std::unique_ptr<Scene> scene) {
    switch_to(std::move(scene), false);
}

void Engine::switch_to(std::unique_ptr<Scene> next, bool reset_class_wide) {
    scene_.reset();  // the old scene's objects go first, with their destroyed calls
    if (reset_class_wide) {
        TypeRegistry::instance().reset_class_wide_fields(TypeRegistry::Reset::SceneChange);
    }
    // Time left over from the old scene must not buy the new one a physics step.
    physics_accumulator_ = 0.0;
    for (const auto& [id, listener] : scene_starting_listeners_) {
        listener(next->name());
    }
    scene_ = std::move(next);
    scene_->begin();
    for (const auto& listener : scene_started_listeners_) {
        listener(*scene_);
    }
}

void Engine::step(float real_seconds) {
    time_.unscaled_delta = std::clamp(real_seconds, 0.0f, time_.max_frame_delta);
    time_.delta = time_.unscaled_delta * time_.time_scale;
    time_.unscaled_time += time_.unscaled_delta;
    time_.time += time_.delta;
    ++time_.frame;
    if (!scene_) {
        return;
    }
    Scene& scene = *scene_;
    scene.run_first_frames();

    physics_accumulator_ += time_.delta;
    int steps = 0;
    // Absorbs rounding in the accumulated time, so a frame of exactly one fixed step isn't held
    // back. With the default 0.02 step, a 0.05 second frame runs two steps and keeps 0.01 for
    // later.
    const double step_epsilon = 1e-6;
    while (physics_accumulator_ + step_epsilon >= time_.fixed_delta &&
           steps < kMaxPhysicsStepsPerFrame) {
        time_.in_physics_step = true;
        time_.fixed_time += time_.fixed_delta;
        scene.run_physics_step(time_.fixed_delta);
        time_.in_physics_step = false;
        physics_accumulator_ -= time_.fixed_delta;
        ++steps;
    }
    // Hitting the cap drops the backlog, so slow frames can't pile up physics work. At time scale
    // 2 a frame clamped to 1/3 second is worth 33 steps of 0.02; 20 run and the rest is forgotten.
    if (steps == kMaxPhysicsStepsPerFrame) {
        physics_accumulator_ = 0.0;
    }

    scene.run_before_frame(time_.delta);
    scene.run_invokes();
    scene.run_first_frames();
    scene.run_frames();
    scene.run_routines();
    scene.run_after_frame(time_.delta);
    scene.run_late_frames();
    scene.run_end_of_frame();

    if (!pending_scene_.empty()) {
        // Cleared before loading, so a load_scene() made while the new scene starts is kept for
        // the end of the next frame.
        const std::string name = std::move(pending_scene_);
        pending_scene_.clear();
        load_scene_now(name);  // an invalid scene leaves the running one alone
    }
}

}  // namespace triform
