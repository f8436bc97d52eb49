/*
 * Turns the object about its own y axis while the primary button is held and InTouchArea is set, a
 * flag the two reflected operations switch.
 */
#include "game/controls/rotate_object.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"

namespace triform {

void RotateObject::reflect(TypeBuilder<RotateObject>& t) {
    t.field("InTouchArea", &RotateObject::InTouchArea)
        .op("IsInTouchArea", &RotateObject::IsInTouchArea)
        .op("IsNotInTouchArea", &RotateObject::IsNotInTouchArea);
}

namespace {
constexpr float kDegreesPerAxisUnit = -15.0f;
}

void RotateObject::on_frame() {
    const Input* input = engine().service<Input>();
    if (input != nullptr && input->mouse_button(0) && InTouchArea) {
        // An axis value of 2 turns it by -30 degrees in that frame; the frame time is not a
        // factor.
        object().rotate({0.0f, kDegreesPerAxisUnit * input->axis("Mouse X"), 0.0f}, Space::Self);
    }
}

}  // namespace triform
