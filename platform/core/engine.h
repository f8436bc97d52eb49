#pragma once
// The frame loop. Owns the clocks and the running scene, switches scenes at the end of a
// frame, and hands out the platform services the game reaches.
//
// Order of one frame:
//   first-frame calls of newly enabled behaviours
//   0..n physics steps: physics-step calls, then each system's physics step
//   systems' before-frame work (user-interface events)
//   delayed and repeating calls that are due
//   first-frame calls of behaviours enabled since, then the frame calls
//   timed routines whose waits are over
//   systems' after-frame work (animation, navigation, audio)
//   late-frame calls
//   end-of-frame removals, then a pending scene load
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/content_source.h"
#include "platform/core/game_time.h"
#include "platform/core/scene.h"

namespace triform {

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of the running game (the last one constructed and not yet destroyed).
    static Engine* current();

    GameTime& time() { return time_; }
    const GameTime& time() const { return time_; }
    // The time scale is kept within 0..kMaxTimeScale; NaN counts as 0 (frozen).
    static constexpr float kMaxTimeScale = 100.0f;
    void set_time_scale(float scale);

    void set_content(const ContentSource* content) { content_ = content; }
    const ContentSource* content() const { return content_; }

    // Runs for every new scene before its objects are built (adds physics, navigation, ...).
    void add_scene_setup(std::function<void(Scene&)> setup);

    // Loads a scene now (used at start). Returns false, logging why, if it is unknown or invalid.
    // Once the old scene has ended, the class-wide fields go back to their declared defaults
    // (those registered as outliving a scene keep their values).
    bool load_scene_now(std::string_view name);
    // Requests a scene change at the end of this frame. An unknown name logs an error and
    // leaves the running scene alone.
    bool load_scene(std::string_view name);
    // Takes a scene built elsewhere (tests, scene files given by path) and starts it; the
    // class-wide fields stay as the caller left them.
    void adopt_scene(std::unique_ptr<Scene> scene);
    // A new empty scene with the setups applied, not started.
    std::unique_ptr<Scene> make_scene(std::string name);

    // Ends the running scene (its objects go with their destroyed calls) and runs none.
    void unload_scene() { scene_.reset(); }

    Scene* scene() const { return scene_.get(); }
    std::string active_scene_name() const;
    bool scene_load_pending() const { return !pending_scene_.empty(); }

    // Advances one frame by `real_seconds` (clamped to the time's max frame delta).
    void step(float real_seconds);

    void request_quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }

    // Services the platform provides (store, input, ads, app services, ...), by type.
    template <typename T>
    void set_service(T* service) {
        services_[typeid(T)] = service;
    }
    template <typename T>
    T* service() const {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Called after each scene starts (tools and the runner hook in here).
    void add_scene_started_listener(std::function<void(Scene&)> listener);
    // Called as each scene is about to start, after the one before it has gone and before any
    // of its objects comes to life, with its name: the point a replay can begin from. Returns
    // an id for remove_scene_starting_listener.
    int add_scene_starting_listener(std::function<void(const std::string& scene)> listener);
    void remove_scene_starting_listener(int id);

  private:
    void switch_to(std::unique_ptr<Scene> scene, bool reset_class_wide);

    GameTime time_;
    double physics_accumulator_ = 0.0;
    const ContentSource* content_ = nullptr;
    std::unique_ptr<Scene> scene_;
    std::string pending_scene_;
    bool quit_requested_ = false;
    std::vector<std::function<void(Scene&)>> scene_setups_;
    std::vector<std::function<void(Scene&)>> scene_started_listeners_;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> scene_starting_listeners_;
    int next_listener_id_ = 0;
    std::unordered_map<std::type_index, void*> services_;
    Engine* previous_current_ = nullptr;
};

}  // namespace triform
