#pragma once
// The headless runner behind `triform sim`: steps frames at a fixed frame time, applies a
// timed input script and prints the state it is asked for as JSON lines.
//
// Script: { "dt": 0.0166667, "until": 12.0, "actions": [ {"at": 0.5, "do": "...", ...}, ... ] }
// Times are unscaled simulated seconds. Actions due at a frame run before that frame.
// Built-in actions: touch, mouse, key, call, set, set_static, place, store, save_store,
// load_scene, time_scale, query. Modules add more (click, pointer_down, pointer_up, ...).
// Queries (in {"do": "query", "get": [...]}): active, active_self, exists, position,
// rotation, field, static, store_int, store_text, log, scene, time, time_scale; modules add
// more (fill, text, contacts, ...).
#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace triform {

class Engine;
class Component;
class SceneObject;
class Input;
class KeyValueStore;

class SimRunner {
  public:
    using Action =
        std::function<bool(SimRunner&, const nlohmann::json& action, std::string& error)>;
    using Query = std::function<bool(SimRunner&, const nlohmann::json& request,
                                     nlohmann::json& value, std::string& error)>;

    // Module extensions, registered once at start.
    static void register_action(std::string name, Action action);
    static void register_query(std::string name, Query query);

    SimRunner(Engine& engine, Input& input, KeyValueStore& store, std::ostream& out);

    // Runs the script to its end. Returns 0, or 2 after printing an error naming the action.
    int run(const nlohmann::json& script);

    // The same run, frame by frame, for a front end that owns the frame loop (a window):
    //   begin(script); loop { apply_due_actions(); if (finished()) stop;
    //                         step the engine by frame_seconds(); frame_done(); }
    // begin and apply_due_actions print the error and return false on a bad script or action.
    bool begin(const nlohmann::json& script);
    bool apply_due_actions();
    bool finished() const;
    void frame_done();
    double frame_seconds() const { return dt_; }
    // Checks a script's shape (fields, known actions) before anything runs.
    bool validate(const nlohmann::json& script, std::string& error) const;

    // Called after every frame (screenshots hook in here).
    void set_after_frame(std::function<void(double seconds)> hook) {
        after_frame_ = std::move(hook);
    }

    Engine& engine() { return engine_; }
    Input& input() { return input_; }
    KeyValueStore& store() { return store_; }
    double now() const { return now_; }

    // Helpers for actions and queries: an object by path from a root, a component by type.
    SceneObject* object_at(const nlohmann::json& request, const char* key, std::string& error);
    Component* component_at(const nlohmann::json& request, std::string& error);

  private:
    bool apply(const nlohmann::json& action, std::string& error);
    bool run_query(const nlohmann::json& action, std::string& error);

    Engine& engine_;
    Input& input_;
    KeyValueStore& store_;
    std::ostream& out_;
    std::function<void(double)> after_frame_;
    double now_ = 0.0;
    double dt_ = 1.0 / 60.0;
    double until_ = 0.0;
    std::vector<nlohmann::json> pending_;  // actions in time order
    std::size_t next_ = 0;
};

}  // namespace triform
