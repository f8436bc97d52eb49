/*
 * Holds the run button, the jump and the mover setup that the forms' joysticks share. Pressing run
 * only sets isrunning; a later move in the Run band shows the effect, and its being visible is
 * what makes the next press stop.
 */
#include "game/controls/form_joystick.h"

#include "game/controls/joystick_sounds.h"
#include "game/controls/model_anim.h"
#include "platform/core/scene_object.h"

namespace triform {

SceneObject* FormJoystick::steered_body() const {
    return player.empty() ? nullptr : player.front().get();
}

void FormJoystick::take_knob_and_movers() {
    take_knob_and_mover();
    // The copy must follow the lookup, or controller1 would keep whatever it named before.
    controller1 = controller;
}

void FormJoystick::after_move(speed_bands::SpeedBand band, const glm::vec3& knob) {
    TouchJoystick::after_move(band, knob);
    if (band == speed_bands::SpeedBand::Run && settings().fast_run_on_run) {
        joystick_sounds::show_fast_run(fastruuning);
    }
}

void FormJoystick::press_run() {
    if (joystick_sounds::fast_run_shown(fastruuning)) {
        stop_running();
    } else {
        isrunning = true;
    }
}

void FormJoystick::stop_running() {
    joystick_sounds::hide_fast_run(fastruuning);
    isrunning = false;
}

void FormJoystick::jump() {
    speed = 5.0f;
    if (CharacterController* mover = controller.get()) {
        mover->center = {0.0f, 2.0f, 0.0f};
    }
    start_routine("jump_centre", model_anim::centre_after_jump(player1, controller));
}

}  // namespace triform
