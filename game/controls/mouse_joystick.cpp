/*
 * Turns the pointer stored by drive_frame's hold update into a knob position for the caller to
 * place, keeping the offset and distance that speed rules read.
 */
#include "game/controls/mouse_joystick.h"

namespace triform {

glm::vec3 MouseJoystick::follow_pointer() {
    const touch_knob::Follow follow =
        touch_knob::follow_point(object(), pointer_, joystickOrigionalpos, maxJoyDelta);
    joyDelta = follow.joy_delta;
    distanceSpeed = follow.distance;
    isMovingBackWard = touch_knob::position(object()).y < 0.2f;
    return follow.knob;
}

}  // namespace triform
