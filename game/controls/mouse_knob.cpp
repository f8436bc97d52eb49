#include "game/controls/mouse_knob.h"

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/ui/screen_element.h"

namespace triform::mouse_knob {

namespace {

bool phone(const Input& input) {
    return input.platform() == RuntimePlatform::Android ||
           input.platform() == RuntimePlatform::IPhone;
}

bool lifted(const Touch& touch) {
    // A cancelled touch (a call, the notification shade) ends like a lifted finger, or the
    // stick would stay held.
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
}

}  // namespace

Outcome update(Hold hold, const SceneObject& joystick, touch_knob::ReleaseLine line,
               glm::vec2& pointer) {
    const Input* input = joystick.scene().engine().service<Input>();
    if (input == nullptr) {
        return Outcome::Idle;
    }
    const ScreenElement* knob = touch_knob::element(joystick);
    bool lifted_now = false;
    if (phone(*input)) {
        // Held only in frames in which some touch lies on the knob.
        hold.held = false;
        for (const Touch& touch : input->touches()) {
            if (knob != nullptr && !hold.held && knob->hit_test(touch.position)) {
                hold.touch_position = {touch.position, 0.0f};
                hold.held = true;
                hold.finger_id = touch.finger_id;
            }
            if (lifted(touch) && touch.finger_id == hold.finger_id) {
                hold.held = false;
                hold.finger_id = -1;
                lifted_now = true;
            }
        }
        // On a phone the pointer follows the finger on the knob.
        pointer = glm::vec2(hold.touch_position);
    } else {
        if (input->mouse_button_down(0)) {
            if (knob != nullptr && knob->hit_test(input->mouse_position())) {
                hold.held = true;
            }
        } else if (hold.held && (input->mouse_button_up(0) || !input->mouse_button(0))) {
            // A click elsewhere (a button) leaves a knob that was not held alone. A release
            // made while the joystick was switched off (a punch, a jump) lets go now, or the
            // knob would follow a pointer no button holds.
            hold.held = false;
            return Outcome::ReleasedByButton;
        }
        pointer = input->mouse_position();
    }
    if (lifted_now) {
        return Outcome::ReleasedByLift;
    }
    if (!hold.held) {
        return Outcome::Idle;
    }
    const int width = input->screen_size().x;
    const float release_x =
        static_cast<float>(line == touch_knob::ReleaseLine::HalfScreen ? width / 2 : width);
    if (pointer.x < release_x) {
        return Outcome::Drive;
    }
    hold.held = false;
    return Outcome::ReleasedByLine;
}

}  // namespace triform::mouse_knob
