#include "app/bot/bot_player.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "game/common/find_object.h"
#include "game/enemies/enemy_script.h"
#include "game/flow/health.h"
#include "platform/ads/test_ads_layout.h"
#include "platform/ads/test_ads_provider.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/nav/navigation_system.h"
#include "platform/physics/physics_queries.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/screen_element.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"

namespace triform {
namespace {

constexpr double kTapGap = 0.25;              // seconds between taps, as a quick player
constexpr float kShootRange = 45.0f;          // a rifle bullet flies 90 units; enemies fire at 40
constexpr float kStandRange = 20.0f;          // this close to an enemy in the open, stand and shoot
constexpr float kLowHealth = 0.45f;           // go for a pickup below this
constexpr float kWaypointReach = 1.0f;        // a path corner counts as passed this close
constexpr double kRepathSeconds = 1.0;        // paths are asked for again this often
constexpr float kPathShortOf = 6.0f;          // a path ending farther from its goal is none
constexpr double kGiveUpSeconds = 40.0;       // after an enemy this long, try another first
constexpr double kCirclingSeconds = 10.0;     // moving but never closer for this long: stuck
constexpr double kStuckSeconds = 2.5;         // no progress for this long: walk the open way
constexpr float kKnobReach = 0.05f;           // the Robot joystick's knob radius (screen units)
constexpr float kLowKnob = 0.2f;              // a knob below this height walks backwards
constexpr float kTurnDegreesPerUnit = 30.0f;  // joystick turn per unit of knob x, per step

constexpr FormControls kRobotControls{"Robot", "RobotCanvas", "joystickRobot", kTurnDegreesPerUnit};
constexpr FormControls kSubmarineControls{"submarine", "CanvasSub", "joystickSubmarine", 17.0f};
constexpr FormControls kSharkControls{"robotShark", "SharkCanvas", "joysticck", 10.0f};

constexpr std::string_view kEnemySubmarine = "enemySubmarine";
constexpr float kWaterFightRange = 40.0f;  // an enemy submarine opens fire within 45
constexpr float kWaterAimDegrees = 2.0f;   // fire when the gun's line is this close

bool is_submarine(const SceneObject& enemy) {
    return enemy.name() == kEnemySubmarine;
}

float flat_angle_degrees(const glm::vec3& from, const glm::vec3& to) {
    // Signed turn about +y from `from` to `to` on the ground plane, in the sense the
    // joystick turns the Robot for a knob pushed right.
    const glm::vec2 a = glm::normalize(glm::vec2(from.x, from.z));
    const glm::vec2 b = glm::normalize(glm::vec2(to.x, to.z));
    const float cross = a.y * b.x - a.x * b.y;
    const float dot = glm::dot(a, b);
    return glm::degrees(std::atan2(cross, dot));
}

bool active(const SceneObject* o) {
    return o != nullptr && o->active_in_hierarchy();
}

Button* pressable(SceneObject* o) {
    if (!active(o)) {
        return nullptr;
    }
    Button* button = o->get_component<Button>();
    return button != nullptr && button_accepts_input(*button) ? button : nullptr;
}

SceneObject* child_path(SceneObject* from, std::initializer_list<std::string_view> names) {
    SceneObject* o = from;
    for (std::string_view name : names) {
        if (o == nullptr) {
            return nullptr;
        }
        o = FindObject::Find(o, name);
    }
    return o;
}

bool alive(const SceneObject& enemy) {
    const auto* script = enemy.get_component<EnemyScript>();
    return enemy.active_in_hierarchy() && !enemy.pending_destroy() &&
           (script == nullptr || !script->isdead);
}

}  // namespace

BotPlayer::BotPlayer(Engine& engine, Input& input) : engine_(engine), input_(input) {}

std::string BotPlayer::status() const {
    std::string form = "-";
    // The running scene, not the one the bot last looked at: a frame may have replaced it.
    if (const Scene* scene = engine_.scene()) {
        if (SceneObject* level = FindObject::FindInScene(*scene, "level")) {
            for (const FormControls* c : {&kRobotControls, &kSubmarineControls, &kSharkControls}) {
                const SceneObject* body = child_path(level, {"TransformController", c->body});
                if (active(body)) {
                    const glm::vec3 p = body->position();
                    form = std::string(c->body) + " at (" + std::to_string(std::lround(p.x)) +
                           ", " + std::to_string(std::lround(p.y)) + ", " +
                           std::to_string(std::lround(p.z)) + ")";
                }
            }
        }
    }
    const SceneObject* target = target_.get();
    return form + " after " + (target != nullptr ? target->path() : std::string("-")) +
           (stick_down_ ? ", stick" : "") + (fire_down_ ? ", fire" : "");
}

glm::vec2 BotPlayer::screen() const {
    return glm::vec2(current_screen_size(engine_));
}

void BotPlayer::release_all_fingers() {
    // The stick is taken again only after a moment with every finger up: a hold the last
    // level's stick kept when its controls were hidden ends on a frame without touches.
    stick_ready_at_ = engine_.time().unscaled_time + 0.3;
    if (stick_down_) {
        input_.finger_up(static_cast<int>(Finger::Stick), {0.0f, 0.0f});
        stick_down_ = false;
    }
    if (fire_down_) {
        input_.finger_up(static_cast<int>(Finger::Fire), {0.0f, 0.0f});
        fire_down_ = false;
    }
}

bool BotPlayer::tap_button(SceneObject* object) {
    Button* button = pressable(object);
    PixelRect rect;
    if (button == nullptr || !ui_rect_of(*object, current_screen(engine_), rect)) {
        return false;
    }
    tap_at_ = rect.min + rect.size * 0.5f;
    input_.finger_down(static_cast<int>(Finger::Tap), tap_at_);
    tap_down_ = true;
    return true;
}

void BotPlayer::on_scene_changed(double now) {
    release_all_fingers();
    scene_name_ = engine_.active_scene_name();
    scene_started_ = now;
    fail_seen_ = false;
    complete_seen_ = false;
    target_ = ObjectRef();
    target_since_ = now;
    put_off_ = ObjectRef();
    put_off_until_ = 0.0;
    path_.clear();
    path_made_ = -1.0;
    last_progress_pos_ = glm::vec3(0.0f);
    last_progress_time_ = now;
    closing_on_.clear();
    closer_at_ = now;
    unstick_until_ = 0.0;
    aim_since_ = -1.0;
    walk_on_until_ = 0.0;
    pickup_ = ObjectRef();
    given_up_.clear();
    water_fights_ = 0;
    in_water_since_ = -1.0;
    form_shown_.clear();
    bar_seen_ = ObjectRef();
    if (scene_name_.size() == 1 && scene_name_[0] >= '1' && scene_name_[0] <= '9') {
        current_ = BotLevelReport{};
        current_.level = scene_name_;
    }
}

void BotPlayer::before_frame(double now) {
    Scene* scene = engine_.scene();
    if (scene == nullptr) {
        return;
    }
    // A new scene may reuse the old one's memory: a root object of the old one tells.
    if (scene != scene_ || !scene_marker_ || engine_.active_scene_name() != scene_name_) {
        scene_ = scene;
        scene_marker_ = ObjectRef(scene->roots().empty() ? nullptr : scene->roots().front());
        on_scene_changed(now);
    }
    if (tap_down_) {
        // A tap lifts a frame after it went down.
        input_.finger_up(static_cast<int>(Finger::Tap), tap_at_);
        tap_down_ = false;
        next_tap_ = now + kTapGap;
        return;
    }
    if (handle_ads()) {
        return;
    }
    if (scene_name_ == "Home") {
        handle_menu(*scene);
        return;
    }
    SceneObject* level = FindObject::FindInScene(*scene, "level");
    if (level == nullptr || !level->active_in_hierarchy()) {
        // The intro; levels 4 and 5 first wait for their panel to be closed.
        if (now >= next_tap_) {
            tap_button(scene->find_path("WelcomeCanvas/WellDonePanel/Box/GoButton"));
        }
        return;
    }
    track_damage(*level);
    if (handle_panels(*level, now)) {
        return;
    }
    fight(*level, now);
}

bool BotPlayer::handle_ads() {
    auto* ads = engine_.service<TestAdsProvider>();
    if (ads == nullptr) {
        return false;
    }
    // Interstitials and videos end by themselves; a player waits them out.
    if (ads->screen().full_screen != TestAdsScreen::FullScreen::None) {
        release_all_fingers();
        return true;
    }
    return false;
}

bool BotPlayer::handle_menu(Scene& scene) {
    if (engine_.time().unscaled_time < next_tap_) {
        return true;
    }
    if (tap_button(scene.find_path("MenuCanvas/PrivacyPanel/Box/OkButton"))) {
        return true;
    }
    SceneObject* selection = scene.find_path("MenuCanvas/LevelSelection");
    if (!active(selection)) {
        return tap_button(scene.find_path("MenuCanvas/PlayButton"));
    }
    if (active(scene.find_path("MenuCanvas/Loading"))) {
        return true;
    }
    // The highest open level.
    for (int n = 9; n >= 1; --n) {
        if (tap_button(scene.find_path("MenuCanvas/LevelSelection/Levels/" + std::to_string(n)))) {
            return true;
        }
    }
    return true;
}

bool BotPlayer::handle_panels(SceneObject& level, double now) {
    SceneObject* complete = FindObject::Find(&level, "LevelCompletePanel");
    SceneObject* fail = FindObject::Find(&level, "LevelFailPanel");
    SceneObject* instructions = FindObject::Find(&level, "InstructionsPanel");
    SceneObject* pause = FindObject::Find(&level, "PausePanel");
    const bool any = active(complete) || active(fail) || active(instructions) || active(pause);
    if (!any) {
        if (fail_seen_) {
            ++current_.revives;  // the level-fail panel went: the video revived the Robot
        }
        fail_seen_ = false;
        return false;
    }
    release_all_fingers();  // and the stick waits a moment after the panel goes
    if (active(fail) && !fail_seen_) {
        fail_seen_ = true;
        ++current_.deaths;
    }
    if (active(complete) && !complete_seen_) {
        complete_seen_ = true;
        current_.won = true;
        current_.seconds = now - scene_started_;
        // The counter reads "destroyed / total".
        SceneObject* label = child_path(&level, {"EnemyCounter", "Label"});
        const Text* counter = label != nullptr ? label->get_component<Text>() : nullptr;
        if (counter != nullptr) {
            const std::size_t slash = counter->text.find('/');
            if (slash != std::string::npos) {
                current_.enemies = std::atoi(counter->text.c_str() + slash + 1);
            }
        }
        SceneObject* robot = FindObject::Find(&level, "Robot");
        SceneObject* bar = robot != nullptr ? FindObject::Find(robot, "HealthBar") : nullptr;
        const Image* fill = bar != nullptr ? bar->get_component<Image>() : nullptr;
        current_.health_left = fill != nullptr ? fill->fill_amount() : 0.0f;
        finished_.push_back(current_);
    }
    if (now < next_tap_) {
        return true;
    }
    if (active(instructions)) {
        tap_button(child_path(instructions, {"CloseButton"}));
    } else if (active(pause)) {
        tap_button(child_path(pause, {"ResumeButton"}));
    } else if (active(complete)) {
        // The rate-us panel of level 1 sits over the level-complete panel.
        if (!tap_button(child_path(&level, {"RateUsPanel", "LaterButton"}))) {
            tap_button(child_path(complete, {"NextButton"}));
        }
    } else if (active(fail)) {
        if (tap_button(child_path(fail, {"ReviveButton"}))) {
            next_tap_ = now + 2.0;  // the video needs a moment to load
        }
    }
    return true;
}

SceneObject* BotPlayer::choose_target(const glm::vec3& from) {
    const double now = engine_.time().unscaled_time;
    if (SceneObject* kept = target_.get(); kept != nullptr && alive(*kept)) {
        if (now - target_since_ < kGiveUpSeconds) {
            return kept;
        }
        // Long after it and still not there: try the others first for a while.
        put_off_ = target_;
        put_off_until_ = now + kGiveUpSeconds;
    }
    SceneObject* best = nullptr;
    float best_distance = std::numeric_limits<float>::max();
    for (SceneObject* enemy : scene_->find_all_with_tag("enemy")) {
        if (!alive(*enemy) || (now < put_off_until_ && ObjectRef(enemy) == put_off_)) {
            continue;
        }
        const float d = glm::distance(enemy->position(), from);
        if (d < best_distance) {
            best_distance = d;
            best = enemy;
        }
    }
    if (best == nullptr && put_off_ && alive(*put_off_.get())) {
        best = put_off_.get();  // the last one left
    }
    target_ = ObjectRef(best);
    target_since_ = now;
    path_made_ = -1.0;
    return best;
}

std::optional<glm::vec3> BotPlayer::next_waypoint(Scene& scene, const glm::vec3& from,
                                                  const glm::vec3& goal, const std::string& what,
                                                  bool must_reach) {
    auto* navigation = scene.system<NavigationSystem>();
    const nav::NavMesh* mesh = navigation != nullptr ? navigation->mesh() : nullptr;
    if (mesh == nullptr) {
        return goal;  // no mesh: head straight for it
    }
    const double now = engine_.time().unscaled_time;
    if (path_made_ < 0.0 || now - path_made_ > kRepathSeconds || path_.empty()) {
        const nav::NavPath path = mesh->find_path(from, goal, {3.0f, 6.0f, 3.0f});
        path_made_ = now;
        // A partial path ends where the mesh stops short of the goal: walled in, or cut off.
        glm::vec3 short_of{0.0f};
        if (!path.points.empty()) {
            short_of = goal - path.points.back();
            short_of.y = 0.0f;
        }
        if (path.status == nav::NavPath::Status::NoPath || path.points.empty() ||
            (path.status == nav::NavPath::Status::Partial &&
             glm::length(short_of) > kPathShortOf)) {
            if (!must_reach) {
                return std::nullopt;
            }
            current_.problem = "level " + scene_name_ + ": no path to " + what + " at (" +
                               std::to_string(static_cast<int>(std::lround(goal.x))) + ", " +
                               std::to_string(static_cast<int>(std::lround(goal.z))) +
                               "): the navigation mesh does not reach it";
            return std::nullopt;
        }
        path_ = path.points;
    }
    while (path_.size() > 1) {
        glm::vec3 d = path_.front() - from;
        d.y = 0.0f;
        if (glm::length(d) > kWaypointReach) {
            break;
        }
        path_.erase(path_.begin());
    }
    return path_.front();
}

bool BotPlayer::clear_shot(Scene& scene, const SceneObject& robot, const SceneObject& enemy) const {
    const SceneObject* gun = FindObject::Find(&robot, "gunpoint");
    const glm::vec3 muzzle =
        gun != nullptr ? gun->position() : robot.position() + glm::vec3(0, 1.25f, 0);
    glm::vec3 flat = enemy.position() - muzzle;
    flat.y = 0.0f;
    const float length = glm::length(flat);
    if (length < 0.5f || length > kShootRange) {
        return false;
    }
    const auto hit = physics::raycast(scene, muzzle, flat / length, kShootRange, kAllLayers, true);
    return hit && hit->object.get() == &enemy;
}

void BotPlayer::steer(SceneObject& level, const SceneObject& robot, const glm::vec3& toward,
                      bool walk) {
    steer_form(level, robot, toward, walk, kRobotControls);
}

void BotPlayer::steer_form(SceneObject& level, const SceneObject& robot, const glm::vec3& toward,
                           bool walk, const FormControls& controls) {
    SceneObject* stick = FindObject::Find(&level, controls.stick);
    const ScreenElement* knob = stick != nullptr ? stick->get_component<ScreenElement>() : nullptr;
    if (!active(stick) || knob == nullptr) {
        release_all_fingers();
        return;
    }
    const glm::vec2 size = screen();
    if (!stick_down_) {
        if (fire_down_) {
            // The stick must be the first finger on the screen, or the stick lets go.
            input_.finger_up(static_cast<int>(Finger::Fire), {0.0f, 0.0f});
            fire_down_ = false;
            return;
        }
        if (engine_.time().unscaled_time < stick_ready_at_ || engine_.time().time_scale <= 0.0f) {
            return;
        }
        knob_rest_ = knob->position;
        const PixelRect rect = knob->pixel_rect(current_screen(engine_));
        input_.finger_down(static_cast<int>(Finger::Stick), rect.min + rect.size * 0.5f);
        stick_down_ = true;
        answered_at_ = engine_.time().unscaled_time;
        return;
    }
    // A stick that does not answer (its hold got lost, say while its controls were hidden)
    // is let go and touched again, as a player would.
    const double now = engine_.time().unscaled_time;
    const float yaw = robot.euler_angles().y;
    if (std::abs(yaw - answer_yaw_) > 0.01f ||
        glm::distance(robot.position(), answer_pos_) > 0.01f) {
        answer_yaw_ = yaw;
        answer_pos_ = robot.position();
        answered_at_ = now;
    } else if (now - answered_at_ > 1.0 && engine_.time().time_scale > 0.0f) {
        answered_at_ = now;
        release_all_fingers();
        return;
    }
    glm::vec3 to = toward - robot.position();
    to.y = 0.0f;
    const float error = glm::length(to) > 1e-3f ? flat_angle_degrees(robot.forward(), to) : 0.0f;
    // Turn by part of the error each step, at most what the knob allows.
    const float wanted = std::clamp(error * 0.5f, -1.25f, 1.25f);
    float dx = wanted / controls.turn_degrees_per_unit;
    glm::vec2 offset;
    // Walk only roughly facing the way: the Robot turns slowly for its pace, so it turns on
    // the spot first rather than sweeping wide into walls.
    if (walk && std::abs(error) < 25.0f) {
        const float dy = std::sqrt(std::max(kKnobReach * kKnobReach * 0.9f - dx * dx, 0.0f));
        offset = {dx, std::max(dy, kLowKnob - knob_rest_.y + 0.004f)};
    } else {
        // Low on the stick: the Robot turns on the spot, drifting back slowly.
        offset = {dx, -0.01f};
    }
    input_.finger_move(static_cast<int>(Finger::Stick), (knob_rest_ + offset) * size);
}

void BotPlayer::hold_fire(SceneObject& level, bool hold, std::string_view canvas) {
    if (hold == fire_down_) {
        return;
    }
    SceneObject* button = child_path(&level, {canvas, "FireButton"});
    PixelRect rect;
    if (hold) {
        if (pressable(button) == nullptr || !ui_rect_of(*button, current_screen(engine_), rect)) {
            return;
        }
        input_.finger_down(static_cast<int>(Finger::Fire), rect.min + rect.size * 0.5f);
        fire_down_ = true;
    } else {
        input_.finger_up(static_cast<int>(Finger::Fire), {0.0f, 0.0f});
        fire_down_ = false;
    }
}

void BotPlayer::track_damage(SceneObject& level) {
    SceneObject* bar = nullptr;
    for (const FormControls* controls : {&kRobotControls, &kSubmarineControls, &kSharkControls}) {
        SceneObject* body = child_path(&level, {"TransformController", controls->body});
        if (active(body)) {
            bar = FindObject::Find(body, "HealthBar");
        }
    }
    const Image* fill = bar != nullptr ? bar->get_component<Image>() : nullptr;
    if (fill == nullptr) {
        bar_seen_ = ObjectRef();
        return;
    }
    if (bar_seen_.get() == bar && fill->fill_amount() < fill_seen_) {
        current_.damage += fill_seen_ - fill->fill_amount();
    }
    bar_seen_ = ObjectRef(bar);
    fill_seen_ = fill->fill_amount();
}

SceneObject* BotPlayer::water_form_button(SceneObject& level, const glm::vec3& here) {
    bool submarine_near = false;
    for (SceneObject* enemy : scene_->find_all_with_tag("enemy")) {
        submarine_near = submarine_near || (is_submarine(*enemy) && alive(*enemy) &&
                                            glm::distance(enemy->position(), here) < 120.0f);
    }
    if (!submarine_near) {
        return nullptr;
    }
    // The form buttons show only while the Robot stands in water; the Submarine and the Shark
    // take turns, level by level and trip by trip into the water.
    const int turn = water_fights_ + (scene_name_.empty() ? 0 : scene_name_[0] - '1');
    SceneObject* canvas = FindObject::Find(&level, "RobotCanvas");
    SceneObject* button = child_path(canvas, {turn % 2 == 0 ? "SubmarineButton" : "SharkButton"});
    return pressable(button) != nullptr ? button : nullptr;
}

void BotPlayer::fight_in_water(SceneObject& level, SceneObject& body, const FormControls& controls,
                               double now) {
    Scene& scene = *scene_;
    const glm::vec3 here = body.position();
    SceneObject* canvas = FindObject::Find(&body, controls.canvas);
    SceneObject* stick = FindObject::Find(&level, controls.stick);
    if (!active(stick)) {
        // Out of the water the Shark's stick hides behind a message: back into the Robot.
        hold_fire(level, false, controls.canvas);
        if (now >= next_tap_ && true) {
            release_all_fingers();
            tap_button(child_path(canvas, {"RobotButton"}));
        }
        return;
    }
    SceneObject* target = nullptr;
    float best = std::numeric_limits<float>::max();
    for (SceneObject* enemy : scene.find_all_with_tag("enemy")) {
        const float d = glm::distance(enemy->position(), here);
        if (is_submarine(*enemy) && alive(*enemy) && d < best) {
            best = d;
            target = enemy;
        }
    }
    if (target == nullptr) {
        // The water is clear: back into the Robot for the enemies on land.
        hold_fire(level, false, controls.canvas);
        if (now >= next_tap_) {
            release_all_fingers();
            tap_button(child_path(canvas, {"RobotButton"}));
        }
        return;
    }
    if (target_.get() != target) {
        target_ = ObjectRef(target);
        target_since_ = now;
    }
    // Aim the gun's line (straight ahead from the muzzle) at the enemy's hull.
    SceneObject* gun =
        FindObject::Find(&body, controls.body == kSharkControls.body ? "gunpoint1" : "gunpoint");
    const glm::vec3 muzzle = gun != nullptr ? gun->position() : here + glm::vec3(0, 1, 0);
    glm::vec3 to = target->position() - here;
    to.y = 0.0f;
    glm::vec3 forward = body.forward();
    forward.y = 0.0f;
    const float error = glm::length(to) > 1e-3f && glm::length(forward) > 1e-3f
                            ? std::abs(flat_angle_degrees(forward, to))
                            : 180.0f;
    bool on_target = false;
    if (glm::length(forward) > 1e-3f) {
        const auto hit = physics::raycast(scene, muzzle, glm::normalize(forward), kShootRange * 2,
                                          kAllLayers, true);
        on_target = hit && hit->object.get() == target;
    }
    // Close in while far, else hold the distance and turn to it.
    steer_form(level, body, target->position(), best > kWaterFightRange * 0.5f || error < 20.0f,
               controls);
    // The stick is the first finger down: the gun's finger follows it.
    const bool in_range = best < kWaterFightRange * 1.5f;
    hold_fire(level, stick_down_ && in_range && (on_target || error < kWaterAimDegrees),
              controls.canvas);
    if (on_target && in_range && now >= next_tap_) {
        if (!tap_button(child_path(canvas, {"MissileButton"}))) {
            tap_button(child_path(canvas, {"LaserButton"}));
        }
    }
}

void BotPlayer::fight(SceneObject& level, double now) {
    SceneObject* robot = child_path(&level, {"TransformController", "Robot"});
    if (!active(robot)) {
        // A water form, or a switch under way (no form shows).
        for (const FormControls* controls : {&kSubmarineControls, &kSharkControls}) {
            SceneObject* body = child_path(&level, {"TransformController", controls->body});
            if (active(body)) {
                if (form_shown_ != controls->body) {
                    form_shown_ = controls->body;
                    ++(controls == &kSharkControls ? current_.shark_turns
                                                   : current_.submarine_turns);
                }
                fight_in_water(level, *body, *controls, now);
                return;
            }
        }
        release_all_fingers();
        return;
    }
    form_shown_ = kRobotControls.body;
    Scene& scene = *scene_;
    const glm::vec3 here = robot->position();
    // Into the water a few steps before turning, so the new form is not left on the shore.
    SceneObject* button = water_form_button(level, here);
    if (button == nullptr) {
        in_water_since_ = -1.0;
    } else if (in_water_since_ < 0.0) {
        in_water_since_ = now;
    }
    if (button != nullptr && now - in_water_since_ > 1.5) {
        if (now >= next_tap_) {
            release_all_fingers();
            tap_button(button);
            ++water_fights_;
        }
        return;
    }

    // The nearest enemy in the open within range is the one to shoot at.
    SceneObject* in_sight = nullptr;
    float in_sight_distance = std::numeric_limits<float>::max();
    for (SceneObject* enemy : scene.find_all_with_tag("enemy")) {
        if (now < walk_on_until_ || is_submarine(*enemy) || !alive(*enemy) ||
            !clear_shot(scene, *robot, *enemy)) {
            continue;
        }
        const float d = glm::distance(enemy->position(), here);
        if (d < in_sight_distance) {
            in_sight_distance = d;
            in_sight = enemy;
        }
    }

    // Where to go: a pickup when low, else the chosen enemy.
    SceneObject* bar = FindObject::Find(robot, "HealthBar");
    const Image* fill = bar != nullptr ? bar->get_component<Image>() : nullptr;
    const float health = fill != nullptr ? fill->fill_amount() : 1.0f;
    glm::vec3 goal = here;
    std::string goal_name;
    if (health < kLowHealth && in_sight == nullptr) {
        std::vector<Health*> pickups;
        for (SceneObject* root : scene.roots()) {
            root->get_components_in_children(pickups);
        }
        float best = std::numeric_limits<float>::max();
        SceneObject* chosen = nullptr;
        for (Health* pickup : pickups) {
            SceneObject& o = pickup->object();
            const bool given_up =
                std::find(given_up_.begin(), given_up_.end(), ObjectRef(&o)) != given_up_.end();
            if (!o.active_in_hierarchy() || o.pending_destroy() || given_up) {
                continue;
            }
            const float d = glm::distance(o.position(), here);
            if (d < best) {
                best = d;
                chosen = &o;
            }
        }
        if (chosen != nullptr) {
            if (chosen != pickup_.get()) {
                pickup_ = ObjectRef(chosen);
                pickup_since_ = now;
            } else if (now - pickup_since_ > 20.0) {
                given_up_.push_back(pickup_);  // it cannot get there; fight on
                pickup_ = ObjectRef();
            }
            goal = chosen->position();
            goal_name = chosen->path();
        }
    }
    if (goal_name.empty()) {
        SceneObject* target = choose_target(here);
        if (target == nullptr) {
            release_all_fingers();  // every enemy is down; the panel follows
            return;
        }
        goal = target->position();
        goal_name = target->path();
    }

    // Stuck against something: back off turning for a moment.
    if (glm::distance(here, last_progress_pos_) > 1.0f) {
        last_progress_pos_ = here;
        last_progress_time_ = now;
    }
    const bool walking_in = in_sight == nullptr || in_sight_distance > kStandRange;
    if (!walking_in) {
        last_progress_time_ = now;
    }
    // Walking round and round (about a path corner it cannot quite reach, or an enemy that
    // turns with it) is moving but no progress: no step closer to where it goes for a while
    // counts as stuck too.
    const glm::vec3 going_to = in_sight != nullptr ? in_sight->position() : goal;
    const std::string going_to_name = in_sight != nullptr ? in_sight->path() : goal_name;
    glm::vec3 still_to_go = going_to - here;
    still_to_go.y = 0.0f;
    if (!walking_in || going_to_name != closing_on_ || glm::length(still_to_go) < closest_ - 1.0f) {
        closing_on_ = going_to_name;
        closest_ = glm::length(still_to_go);
        closer_at_ = now;
    }
    const bool circling = walking_in && now - closer_at_ > kCirclingSeconds;
    if (circling) {
        closer_at_ = now;
    }
    if (walking_in && (circling || now - last_progress_time_ > kStuckSeconds)) {
        // Look round for the most open way (as a player would see the wall in front), away
        // from where it kept pushing, and walk that way for a moment.
        const glm::vec3 eye = here + glm::vec3(0.0f, 0.5f, 0.0f);
        float best = -1.0f;
        glm::vec3 best_dir = -robot->forward();
        for (int i = 0; i < 16; ++i) {
            const float a = glm::radians(22.5f * static_cast<float>(i));
            const glm::vec3 dir(std::sin(a), 0.0f, std::cos(a));
            glm::vec3 pushed = robot->forward();
            pushed.y = 0.0f;
            if (glm::dot(dir, glm::normalize(pushed)) > 0.5f) {
                continue;
            }
            const auto hit = physics::raycast(scene, eye, dir, 8.0f, kAllLayers, true);
            const float open = hit ? hit->distance : 8.0f;
            if (open > best) {
                best = open;
                best_dir = dir;
            }
        }
        unstick_point_ = here + best_dir * 5.0f;
        unstick_until_ = now + 1.5;
        last_progress_time_ = now;
        path_made_ = -1.0;
    }

    if (now < unstick_until_) {
        hold_fire(level, false);
        steer(level, *robot, unstick_point_, true);
        return;
    }
    if (in_sight != nullptr) {
        const SceneObject* gun = FindObject::Find(robot, "gunpoint");
        // Whether the gun's line meets an enemy now.
        const glm::vec3 muzzle = gun != nullptr ? gun->position() : here + glm::vec3(0, 1.25f, 0);
        glm::vec3 forward = robot->forward();
        forward.y = 0.0f;
        const auto hit =
            physics::raycast(scene, muzzle, glm::normalize(forward), kShootRange, kAllLayers, true);
        SceneObject* hit_object = hit ? hit->object.get() : nullptr;
        const bool on_target =
            hit_object != nullptr && hit_object->tag() == "enemy" && alive(*hit_object);
        if (on_target && now >= next_tap_) {
            // Missile and laser whenever they are ready.
            SceneObject* canvas = FindObject::Find(robot, "RobotCanvas");
            if (!tap_button(child_path(canvas, {"MissileButton"}))) {
                tap_button(child_path(canvas, {"LaserButton"}));
            }
        }
        if (in_sight_distance > kStandRange) {
            // Walk in along the way there, shooting whenever the line meets an enemy.
            if (target_.get() != in_sight) {
                target_ = ObjectRef(in_sight);
                target_since_ = now;
            }
            const std::optional<glm::vec3> waypoint =
                next_waypoint(scene, here, in_sight->position(), in_sight->path());
            steer(level, *robot, waypoint.value_or(in_sight->position()), true);
            hold_fire(level, on_target);
            return;
        }
        if (on_target) {
            aim_since_ = -1.0;
            // Stand still on target: the stick lets go, the fire button is held.
            if (stick_down_) {
                input_.finger_up(static_cast<int>(Finger::Stick), {0.0f, 0.0f});
                stick_down_ = false;
            }
            hold_fire(level, true);
            return;
        }
        // Turn to it on the spot, the gun (right of the body's centre) on the enemy.
        glm::vec3 aim = in_sight->position();
        if (gun != nullptr) {
            glm::vec3 side = gun->position() - here;
            side -= robot->forward() * glm::dot(side, robot->forward());
            side.y = 0.0f;
            aim -= side;
        }
        hold_fire(level, false);
        steer(level, *robot, aim, false);
        // Aiming that never gets on target (a shot grazing an edge): walk on for a while.
        if (aim_since_ < 0.0) {
            aim_since_ = now;
        } else if (now - aim_since_ > 2.5) {
            walk_on_until_ = now + 3.0;
            aim_since_ = -1.0;
        }
        return;
    }
    aim_since_ = -1.0;
    hold_fire(level, false);
    const bool for_pickup = pickup_ && pickup_.get()->path() == goal_name;
    const std::optional<glm::vec3> waypoint =
        next_waypoint(scene, here, goal, goal_name, /*must_reach=*/!for_pickup);
    if (!waypoint) {
        if (for_pickup) {
            given_up_.push_back(pickup_);  // no way there: fight on
            pickup_ = ObjectRef();
            path_made_ = -1.0;
        }
        release_all_fingers();
        return;
    }
    steer(level, *robot, *waypoint, true);
}

}  // namespace triform
