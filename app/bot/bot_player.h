#pragma once
// The autoplay player: plays whatever scene runs (the menu, a level's intro and panels, the
// fight) only through the input a person has: fingers on the joystick's knob and taps on the
// on-screen buttons and the test ads' controls. It looks at the game as a player's eyes do
// (where things are, the bars, which panel and buttons are shown) and never sets a field,
// calls an operation or moves an object.
//
// Call before_frame() before each frame's Input::begin_frame(); it queues this frame's
// touches.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object_ref.h"

namespace triform {

class Engine;
class Input;
class Scene;
class SceneObject;

// What the bot touches to play a form: its body under "TransformController", its HUD canvas,
// its stick and the stick's turn per unit of knob x, per step.
struct FormControls {
    std::string_view body;
    std::string_view canvas;
    std::string_view stick;
    float turn_degrees_per_unit;
};

// What the bot did in one level, from the scene's start to its level-complete panel.
struct BotLevelReport {
    std::string level;
    int enemies = 0;
    double seconds = 0.0;  // simulated (unscaled) time from the scene's start to the panel
    int deaths = 0;
    int revives = 0;
    float health_left = 0.0f;  // the Robot's bar when the panel showed, 0..1
    float damage = 0.0f;       // health lost over the level, in whole bars (a death is 1 or less)
    int submarine_turns = 0;   // times it turned into the Submarine, and into the Shark
    int shark_turns = 0;
    bool won = false;
    std::string problem;  // why it could not go on (a path it could not find), or empty
};

class BotPlayer {
  public:
    BotPlayer(Engine& engine, Input& input);

    // Looks at the running scene and queues this frame's touches; `now` is unscaled seconds.
    void before_frame(double now);

    // Levels won so far, in order, and the one under way.
    const std::vector<BotLevelReport>& finished() const { return finished_; }
    const BotLevelReport& current() const { return current_; }
    // Set when the bot cannot play on (it found no way to an enemy); the test fails on it.
    const std::string& problem() const { return current_.problem; }
    // What it is after now (for watching it work).
    std::string status() const;

  private:
    enum class Finger { Stick = 0, Fire = 1, Tap = 2 };

    void on_scene_changed(double now);
    bool handle_ads();
    bool handle_menu(Scene& scene);
    bool handle_panels(SceneObject& level, double now);
    void fight(SceneObject& level, double now);
    // Adds what the shown form's bar lost since the last frame to the level's damage.
    void track_damage(SceneObject& level);

    // The enemy to go for: the one it went for while it lives, else the nearest.
    SceneObject* choose_target(const glm::vec3& from);
    // The next corner on the way to `goal`; none when the mesh does not reach it, which for an
    // enemy (`must_reach`) is the level's problem, naming `what`.
    std::optional<glm::vec3> next_waypoint(Scene& scene, const glm::vec3& from,
                                           const glm::vec3& goal, const std::string& what,
                                           bool must_reach = true);
    bool clear_shot(Scene& scene, const SceneObject& robot, const SceneObject& enemy) const;
    void steer(SceneObject& level, const SceneObject& robot, const glm::vec3& toward, bool walk);
    void steer_form(SceneObject& level, const SceneObject& body, const glm::vec3& toward, bool walk,
                    const FormControls& controls);
    // In the Shark or the Submarine: after the enemy submarines, then back into the Robot.
    void fight_in_water(SceneObject& level, SceneObject& body, const FormControls& controls,
                        double now);
    // The Robot stands in water with an enemy submarine about: the form button to turn into.
    SceneObject* water_form_button(SceneObject& level, const glm::vec3& here);

    // Touches.
    bool tap_button(SceneObject* button);  // a tap at its centre; false when it is not pressable
    void hold_fire(SceneObject& level, bool hold, std::string_view canvas = "RobotCanvas");
    void release_all_fingers();
    glm::vec2 screen() const;

    Engine& engine_;
    Input& input_;
    std::string scene_name_;
    Scene* scene_ = nullptr;
    ObjectRef scene_marker_;
    double scene_started_ = 0.0;
    double next_tap_ = 0.0;
    bool tap_down_ = false;
    glm::vec2 tap_at_{0.0f};
    bool stick_down_ = false;
    bool fire_down_ = false;
    glm::vec2 knob_rest_{0.0f};  // normalized
    double stick_ready_at_ = 0.0;
    // The Robot's last heading and place under the held stick, and when they last changed.
    float answer_yaw_ = 0.0f;
    glm::vec3 answer_pos_{0.0f};
    double answered_at_ = 0.0;
    bool fail_seen_ = false;
    bool complete_seen_ = false;

    // Path following and being stuck.
    ObjectRef target_;
    double target_since_ = 0.0;
    ObjectRef put_off_;  // an enemy it could not get at, passed over until then
    double put_off_until_ = 0.0;
    std::vector<glm::vec3> path_;
    double path_made_ = -1.0;
    glm::vec3 last_progress_pos_{0.0f};
    double last_progress_time_ = 0.0;
    std::string closing_on_;  // where it walks to, the closest it came and when
    float closest_ = 0.0f;
    double closer_at_ = 0.0;
    double unstick_until_ = 0.0;
    double aim_since_ = -1.0;     // turning to an enemy in sight since then
    double walk_on_until_ = 0.0;  // enemies in sight are passed over until then
    glm::vec3 unstick_point_{0.0f};

    ObjectRef pickup_;  // the health pickup it is walking to, since then
    double pickup_since_ = 0.0;
    std::vector<ObjectRef> given_up_;
    int water_fights_ = 0;          // trips into the water in a water form this level
    double in_water_since_ = -1.0;  // the Robot has stood in water since then
    std::string form_shown_;        // the form last seen in play
    ObjectRef bar_seen_;            // the shown form's health bar and its fill last frame
    float fill_seen_ = 1.0f;

    BotLevelReport current_;
    std::vector<BotLevelReport> finished_;
};

}  // namespace triform
