#pragma once
// What every on-screen joystick shares: the knob's overlay element and its position, the
// claim and release of the stick by a touch, the knob following its touch within a radius,
// and turning and moving the steered body through its character mover. Reads the engine's
// Input service itself, so the joysticks' own files need not include the input header.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace triform {

class CharacterController;
class SceneObject;
class ScreenElement;

namespace touch_knob {

// The knob's overlay element, or null: such a joystick never claims a touch.
ScreenElement* element(const SceneObject& joystick);
// The knob: x and y in normalized screen units, z the object's depth.
glm::vec3 position(const SceneObject& joystick);
void place(SceneObject& joystick, const glm::vec3& knob);

// Where a held stick lets go: a first touch of the list at or right of this line releases it.
enum class ReleaseLine { HalfScreen, ScreenEdge };

// The claim, release and drive rules of one update, on a joystick's own state.
struct Hold {
    bool& held;
    int& touch_to_watch;
};
enum class Outcome { Idle, Drive, Released };
// While released, the first touch (list order) on the knob claims the stick. A held stick is
// released when no touch is left, when its watched touch lifted or is no longer in the list,
// or when the first touch of the list lies at or beyond the release line. Drive: the stick is
// held and the watched touch is valid. A stick held through a flag shared with another
// joystick, without a touch of its own, neither drives nor releases. The caller places the
// knob.
Outcome update(Hold hold, const SceneObject& joystick, ReleaseLine line);

// The knob following the watched touch, within `max_delta` of `rest`.
struct Follow {
    glm::vec3 knob{0.0f};
    glm::vec3 joy_delta{0.0f};  // (-dy, 0, dx)
    float distance = 0.0f;
};
// False (and `out` untouched) when there is no such touch.
bool follow(const SceneObject& joystick, int touch_to_watch, const glm::vec3& rest, float max_delta,
            Follow& out);
// The knob following a pointer at `pixel` (a mouse or a finger).
Follow follow_point(const SceneObject& joystick, glm::vec2 pixel, const glm::vec3& rest,
                    float max_delta);

// Turns the body in its own frame by the Euler angles up * turn_degrees, then moves it along
// its forward direction (after the turn) by `forward_distance` through its mover.
void steer(SceneObject& body, CharacterController* mover, float turn_degrees,
           float forward_distance);

}  // namespace touch_knob
}  // namespace triform
