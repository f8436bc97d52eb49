#include "game/controls/touch_joystick.h"

#include "game/controls/touch_knob.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace triform {

void TouchJoystick::take_knob_and_mover(SceneObject* body, std::string_view kind) {
    joyTrans = object().ref();
    joystickOrigionalpos = touch_knob::position(object());
    controller = body != nullptr ? body->get_component<CharacterController>() : nullptr;
    if (!controller) {
        log::error("{} on '{}': field 'player' needs a body with a CharacterController", kind,
                   object().path());
    }
}

std::optional<glm::vec3> TouchJoystick::follow_touch() {
    touch_knob::Follow follow;
    if (!touch_knob::follow(object(), touchToWatch, joystickOrigionalpos, maxJoyDelta, follow)) {
        return std::nullopt;
    }
    joyDelta = follow.joy_delta;
    distanceSpeed = follow.distance;
    isMovingBackWard = touch_knob::position(object()).y < 0.2f;
    return follow.knob;
}

void TouchJoystick::steer(SceneObject* body, float turn_degrees) {
    if (body != nullptr) {
        touch_knob::steer(*body, controller.get(), turn_degrees,
                          time().delta_time() * playerSpeed * speed);
    }
}

}  // namespace triform
