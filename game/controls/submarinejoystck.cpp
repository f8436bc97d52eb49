/*
 * Steers a body that moves at a constant factor while the knob is held, and prints the knob's
 * height on a label. Each physics step updates the motor sound first and then drives, so the sound
 * goes by the knob's place before that step's move.
 */
#include "game/controls/submarinejoystck.h"

#include <fmt/format.h>

#include "game/controls/joystick_sounds.h"
#include "platform/core/scene_object.h"

namespace triform {

void submarinejoystck::reflect(TypeBuilder<submarinejoystck>& t) {
    t.static_field("isJoyStickTouched", &submarinejoystck::isJoyStickTouched)
        .field("player", &submarinejoystck::player)
        .field("submotor", &submarinejoystck::submotor)
        .field("text", &submarinejoystck::text);
    reflect_knob(t);
    t.field("controller", &submarinejoystck::controller)
        .op("moveJoyStick", &submarinejoystck::moveJoyStick)
        .op("moveHorseWithRotation", &submarinejoystck::moveHorseWithRotation)
        .op("fastmove", &submarinejoystck::fastmove)
        .op("normalmove", &submarinejoystck::normalmove);
}

void submarinejoystck::after_move(speed_bands::SpeedBand band, const glm::vec3& knob) {
    TouchJoystick::after_move(band, knob);
    // The label is optional; without one the step only drives.
    if (Text* label = text.get()) {
        label->text = fmt::format("{}", knob.y);
    }
}

// Shifts the player speed with no limit, so each call needs one normalmove to undo it. From 1.5 it
// gives 101.5; a lone normalmove gives -98.5, which drives the body backwards.
void submarinejoystck::fastmove() {
    playerSpeed += 100.0f;
}

void submarinejoystck::normalmove() {
    playerSpeed -= 100.0f;
}

void submarinejoystck::on_first_frame() {
    take_knob_and_mover();
}

void submarinejoystck::on_physics_step() {
    joystick_sounds::follow_knob_with_motor(submotor, object());
    drive(isJoyStickTouched);
}

}  // namespace triform
