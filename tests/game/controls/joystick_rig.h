#pragma once
// A small level for the joystick tests: a Robot body with a character mover standing on a
// ground collider, the three Robot models under "level", and a knob object tagged
// "joystick" on a 1000 x 1000 pixel screen. Each frame is stepped at 0.02 s, so a frame
// runs exactly one physics step.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "anim_probe.h"
#include "game/controls/joystick.h"
#include "game/controls/joystick_sharkk.h"
#include "game/controls/player_joy_stick.h"
#include "game/controls/subjoystick.h"
#include "game/controls/submarinejoystck.h"
#include "game/player/robot_handler.h"
#include "game/player/transform_script.h"
#include "game/player/water_trigger.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/ui/screen_element.h"
#include "support/game_fixture.h"

namespace triform {

inline constexpr glm::ivec2 kScreen{1000, 1000};
inline constexpr float kRobotRest = 0.1767f;
inline constexpr float kSubmarineRest = 0.19f;
inline constexpr float kKnobX = 0.2f;
inline constexpr float kStep = 0.02f;

class JoystickRig : public GameFixture {
  protected:
    JoystickRig() {
        input().set_screen_size(kScreen);
        SceneObject& ground = create("Ground");
        ground.set_position({0.0f, -0.5f, 0.0f});
        ground.add_component<BoxCollider>().size = {400.0f, 1.0f, 400.0f};
        body = &create("Robot");
        body->set_tag("Player");
        body->add_component<CharacterController>().center = {0.0f, 1.0f, 0.0f};
        level = &create("level");
        titan = &create("Idle", level);
        anim_probe::add_clips(*titan, {"idle", "run", "walk", "Jump", "shootidle", "shootwalk"});
        defender = &create("SciFiWarriorHP", level);
        anim_probe::add_states(*defender,
                               {"Start", "Idle", "Run", "Run 0", "ShootIdle", "ShootWalk"});
        destroyer = &create("Robot1", level);
        anim_probe::add_states(*destroyer, {"Start", "Idle", "Run"});
        destroyer->set_active(false);  // not the selected robot
        knob = &create("joystickRobot", level);
        knob->set_tag("joystick");
    }
    // A knob whose touch area reaches `half_size` pixels around its point (60 reaches the
    // whole default radius of 50 pixels on this screen).
    ScreenElement& add_knob(float rest_y, float half_size = 30.0f) {
        auto& element = knob->add_component<ScreenElement>();
        element.position = {kKnobX, rest_y};
        element.pixel_inset = {-half_size, -half_size, 2.0f * half_size, 2.0f * half_size};
        return element;
    }
    glm::vec2 knob_position() const { return knob->get_component<ScreenElement>()->position; }

    // Pixels of a point given in normalized screen units.
    static glm::vec2 px(glm::vec2 normalized) { return normalized * glm::vec2(kScreen); }
    // Pixels of a point offset from the knob's rest, offset in normalized units.
    static glm::vec2 at_knob(float rest_y, glm::vec2 offset) {
        return px(glm::vec2(kKnobX, rest_y) + offset);
    }

    AudioSource& add_sound(const char* name, bool enabled = true) {
        auto& source = create(name).add_component<AudioSource>();
        source.playOnAwake = false;
        source.set_enabled(enabled);
        return source;
    }

    void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            step(kStep);
        }
    }

    // Yaw of the body in degrees, right turns positive.
    float body_yaw() const {
        const glm::vec3 f = body->forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }

    SceneObject* body = nullptr;
    SceneObject* level = nullptr;
    SceneObject* titan = nullptr;
    SceneObject* defender = nullptr;
    SceneObject* destroyer = nullptr;
    SceneObject* knob = nullptr;
};

}  // namespace triform
