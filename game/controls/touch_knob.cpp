#include "game/controls/touch_knob.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/physics/character_controller.h"
#include "platform/ui/screen_element.h"
#include "platform/ui/ui_layout.h"

namespace triform::touch_knob {

ScreenElement* element(const SceneObject& joystick) {
    return joystick.get_component<ScreenElement>();
}

glm::vec3 position(const SceneObject& joystick) {
    const ScreenElement* knob = element(joystick);
    const glm::vec3 world = joystick.position();
    if (knob == nullptr) {
        return world;
    }
    return {knob->position.x, knob->position.y, world.z};
}

void place(SceneObject& joystick, const glm::vec3& knob) {
    if (ScreenElement* e = element(joystick)) {
        e->position = {knob.x, knob.y};
    }
}

namespace {

const Input* input_of(const SceneObject& joystick) {
    return joystick.scene().engine().service<Input>();
}

bool lifted(const Touch& touch) {
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
}

float release_x(const Input& input, ReleaseLine line) {
    const int width = input.screen_size().x;
    return static_cast<float>(line == ReleaseLine::HalfScreen ? width / 2 : width);
}

}  // namespace

Outcome update(Hold hold, const SceneObject& joystick, ReleaseLine line) {
    const Input* input = input_of(joystick);
    if (input == nullptr) {
        return Outcome::Idle;
    }
    const int count = input->touch_count();
    if (count > 0 && !hold.held) {
        if (const ScreenElement* knob = element(joystick)) {
            for (int i = 0; i < count; ++i) {
                // A finger lifting this frame no longer holds anything.
                if (!lifted(input->touch(i)) && knob->hit_test(input->touch(i).position)) {
                    hold.held = true;
                    hold.touch_to_watch = i;
                    break;
                }
            }
        }
    } else if (count == 0 && hold.held) {
        hold.held = false;
        hold.touch_to_watch = -1;
        return Outcome::Released;
    }
    if (!hold.held || count == 0) {
        return Outcome::Idle;
    }
    // The stick remembers its touch by index only: when a lower finger lifts the index can
    // run past the list, and a lifted or cancelled touch must not keep the stick held.
    const int watched = hold.touch_to_watch;
    if (watched < 0) {
        // Held through the flag shared with another joystick of the kind, with no finger of
        // its own: nothing to follow, and the other's hold is not ours to end.
        return Outcome::Idle;
    }
    if (watched >= count || lifted(input->touch(watched))) {
        hold.held = false;
        hold.touch_to_watch = -1;
        return Outcome::Released;
    }
    if (input->touch(0).position.x < release_x(*input, line)) {
        return Outcome::Drive;
    }
    hold.held = false;  // the watched index stays, as the next claim overwrites it
    return Outcome::Released;
}

bool follow(const SceneObject& joystick, int touch_to_watch, const glm::vec3& rest, float max_delta,
            Follow& out) {
    const Input* input = input_of(joystick);
    if (input == nullptr || touch_to_watch < 0 || touch_to_watch >= input->touch_count()) {
        return false;
    }
    out = follow_point(joystick, input->touch(touch_to_watch).position, rest, max_delta);
    return true;
}

Follow follow_point(const SceneObject& joystick, glm::vec2 pixel, const glm::vec3& rest,
                    float max_delta) {
    // The pixel in the knob's own normalized units (a scaled knob's are the safe area's).
    glm::vec2 point;
    if (const ScreenElement* knob = element(joystick)) {
        point = knob->normalized(pixel, current_screen(joystick.scene().engine()));
    } else {
        const Input* input = input_of(joystick);
        const glm::vec2 screen =
            input != nullptr ? glm::vec2(input->screen_size()) : glm::vec2(1.0f);
        point = pixel / glm::max(screen, glm::vec2(1.0f));
    }
    glm::vec3 offset(point.x - rest.x, point.y - rest.y, 0.0f);
    const float length = glm::length(offset);
    if (length > max_delta) {
        offset *= max_delta / length;
    }
    Follow out;
    out.knob = rest + offset;
    const float dx = out.knob.x - rest.x;
    const float dy = out.knob.y - rest.y;
    out.joy_delta = {-dy, 0.0f, dx};
    out.distance = glm::distance(out.knob, rest);
    return out;
}

void steer(SceneObject& body, CharacterController* mover, float turn_degrees,
           float forward_distance) {
    body.rotate(body.up() * turn_degrees, Space::Self);
    if (mover != nullptr) {
        mover->move(body.forward() * forward_distance);
    }
}

}  // namespace triform::touch_knob
