#pragma once
// The hold rules of the joysticks that a mouse can drive as well as a finger. On a phone the
// knob follows the finger that lies on it, remembered by its finger identifier, and is let go
// when that finger lifts (or is cancelled); on any other platform the primary mouse button
// pressed on the knob holds it and its release lets go. A held knob whose pointer crosses the
// release line lets go too. Everything runs every frame.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/controls/touch_knob.h"

namespace triform {

class SceneObject;

namespace mouse_knob {

struct Hold {
    bool& held;
    glm::vec3& touch_position;  // pixels of the touch that last hit the knob (phones)
    int& finger_id;
};

enum class Outcome {
    Idle,
    Drive,
    ReleasedByLift,    // the claiming finger lifted (phones)
    ReleasedByButton,  // the primary button went up (elsewhere)
    ReleasedByLine,    // the pointer crossed the release line
};

// One frame's claim and release; on Drive, `pointer` is the pixel the knob follows. The
// caller places the knob (at rest on every release).
Outcome update(Hold hold, const SceneObject& joystick, touch_knob::ReleaseLine line,
               glm::vec2& pointer);

}  // namespace mouse_knob
}  // namespace triform
