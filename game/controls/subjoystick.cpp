#include "game/controls/subjoystick.h"

namespace triform {

void subjoystick::reflect(TypeBuilder<subjoystick>& t) {
    t.static_field("isJoyStickTouched", &subjoystick::isJoyStickTouched)
        .field("player", &subjoystick::player)
        .field("player1", &subjoystick::player1)
        .field("runingsound", &subjoystick::runingsound)
        .field("fastruuning", &subjoystick::fastruuning)
        .field("submotor", &subjoystick::submotor)
        .field("isMovingBackWard", &subjoystick::isMovingBackWard)
        .field("isrunning", &subjoystick::isrunning)
        .field("touchToWatch", &subjoystick::touchToWatch)
        .field("speed", &subjoystick::speed)
        .field("playerSpeed", &subjoystick::playerSpeed)
        .field("maxJoyDelta", &subjoystick::maxJoyDelta)
        .field("joystickOrigionalpos", &subjoystick::joystickOrigionalpos)
        .field("joyDelta", &subjoystick::joyDelta)
        .field("joyTrans", &subjoystick::joyTrans)
        .field("distanceSpeed", &subjoystick::distanceSpeed)
        .field("AnimationClipsIdle", &subjoystick::AnimationClipsIdle)
        .field("AnimationClipsWalk", &subjoystick::AnimationClipsWalk)
        .field("animIndex", &subjoystick::animIndex)
        .field("controller", &subjoystick::controller)
        .field("controller1", &subjoystick::controller1)
        .op("moveJoyStick", &subjoystick::moveJoyStick)
        .op("moveHorseWithRotation", &subjoystick::moveHorseWithRotation)
        .op("run", &subjoystick::run)
        .op("runup", &subjoystick::runup)
        .op("JumpButtonClickListener", &subjoystick::JumpButtonClickListener)
        .op("runIdleAnim", &subjoystick::runIdleAnim)
        .op("runWalkAnim", &subjoystick::runWalkAnim);
}

glm::vec3 subjoystick::moveJoyStick() {
    // Will clamp the knob to maxJoyDelta around rest and choose speed.
    return joystickOrigionalpos;
}

void subjoystick::moveHorseWithRotation() {
    // Will turn the steered body by the knob and move it through its mover.
}

void subjoystick::run() {
    // Will latch running, or stop it if the fast-run effect is on.
}

void subjoystick::runup() {
    // Will fast-run effect off, isrunning cleared.
}

void subjoystick::JumpButtonClickListener() {
    // Will speed 5, mover centre raised for the length of clip "Jump".
}

void subjoystick::runIdleAnim() {
    // Will idle clip at animIndex on player1; animIndex cycles 1, 2, 3.
}

void subjoystick::runWalkAnim([[maybe_unused]] int animIndexX) {
    // Will with 1, set the speed of clip "run" to 1.
}

void subjoystick::on_first_frame() {
    // Will rest position, mover.
}

void subjoystick::on_frame() {
    // Will motor sound by the knob's rest height, runingsound.
}

void subjoystick::on_physics_step() {
    // Will claim, release, knob and movement (Submarine rules).
}

Routine subjoystick::jump_centre() {
    // Will wait the length of clip "Jump", then mover centre back to (0, 1, 0).
    co_return;
}

}  // namespace triform
