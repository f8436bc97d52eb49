#pragma once
// What the joysticks a mouse can drive share on top of the knob: the pointer that last hit
// the knob on a phone and its finger, and one frame of claim, release and drive. Each keeps
// its own held flag, speed rule and release steps; the turn is its StickSettings'.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/controls/mouse_knob.h"
#include "game/controls/touch_joystick.h"

namespace triform {

class MouseJoystick : public TouchJoystick {
  public:
    // Pixels of the touch that last hit the knob (phones).
    glm::vec3 TouchPosition{0.0f};
    // Its finger; -1 after a release.
    int fingerId = 0;

  protected:
    using TouchJoystick::TouchJoystick;

    template <typename T>
    static void reflect_pointer(TypeBuilder<T>& t) {
        t.field("TouchPosition", &T::TouchPosition).field("fingerId", &T::fingerId);
    }

    // The knob following this frame's pointer: records joyDelta, distanceSpeed and whether
    // the knob is low (below 0.2, read where it stands before this move); returns where it goes.
    glm::vec3 follow_pointer();

    // One frame: the hold rules (the release line from the settings), then the knob follows
    // its pointer and the body is driven, or a released knob returns to rest. Returns what
    // happened for the joystick's own steps.
    template <typename Stick>
    mouse_knob::Outcome drive_frame(Stick& stick, bool& held) {
        const mouse_knob::Outcome outcome = mouse_knob::update(
            {held, TouchPosition, fingerId}, object(), settings().release_line, pointer_);
        if (outcome == mouse_knob::Outcome::Drive) {
            touch_knob::place(object(), stick.moveJoyStick());
            stick.moveHorseWithRotation();
        } else if (outcome != mouse_knob::Outcome::Idle) {
            touch_knob::place(object(), joystickOrigionalpos);
        }
        return outcome;
    }

  private:
    glm::vec2 pointer_{0.0f};
};

}  // namespace triform
