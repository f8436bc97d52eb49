#include "game/controls/joystick.h"

namespace triform {

void joystick::reflect(TypeBuilder<joystick>& t) {
    t.static_field("isJoyStickTouched", &joystick::isJoyStickTouched)
        .field("player", &joystick::player)
        .field("player1", &joystick::player1)
        .field("player2", &joystick::player2)
        .field("player3", &joystick::player3)
        .field("runingsound", &joystick::runingsound)
        .field("fastruuning", &joystick::fastruuning)
        .field("isMovingBackWard", &joystick::isMovingBackWard)
        .field("isrunning", &joystick::isrunning)
        .field("touchToWatch", &joystick::touchToWatch)
        .field("speed", &joystick::speed)
        .field("playerSpeed", &joystick::playerSpeed)
        .field("maxJoyDelta", &joystick::maxJoyDelta)
        .field("joystickOrigionalpos", &joystick::joystickOrigionalpos)
        .field("joyDelta", &joystick::joyDelta)
        .field("joyTrans", &joystick::joyTrans)
        .field("distanceSpeed", &joystick::distanceSpeed)
        .field("AnimationClipsIdle", &joystick::AnimationClipsIdle)
        .field("AnimationClipsWalk", &joystick::AnimationClipsWalk)
        .field("animIndex", &joystick::animIndex)
        .field("controller", &joystick::controller)
        .field("controller1", &joystick::controller1)
        .field("runsound", &joystick::runsound)
        .field("walksound", &joystick::walksound)
        .field("runn", &joystick::runn)
        .op("moveJoyStick", &joystick::moveJoyStick)
        .op("moveHorseWithRotation", &joystick::moveHorseWithRotation)
        .op("run", &joystick::run)
        .op("runup", &joystick::runup)
        .op("JumpButtonClickListener", &joystick::JumpButtonClickListener)
        .op("runIdleAnim", &joystick::runIdleAnim)
        .op("runWalkAnim", &joystick::runWalkAnim);
}

glm::vec3 joystick::moveJoyStick() {
    // Will clamp the knob to maxJoyDelta around rest and choose speed.
    return joystickOrigionalpos;
}

void joystick::moveHorseWithRotation() {
    // Will turn the steered body by the knob and move it through its mover.
}

void joystick::run() {
    // Will latch running, or stop it if the fast-run effect is on.
}

void joystick::runup() {
    // Will fast-run effect off, isrunning cleared.
}

void joystick::JumpButtonClickListener() {
    // Will speed 5, mover centre raised for the length of clip "Jump".
}

void joystick::runIdleAnim() {
    // Will idle clip at animIndex, state "Idle"; animIndex cycles 1, 2.
}

void joystick::runWalkAnim([[maybe_unused]] int animIndexX) {
    // Will walk-list clip at animIndex, state "Run".
}

void joystick::on_first_frame() {
    // Will speeds, bodies under "level", rest position, mover, clip lists.
}

void joystick::on_frame() {
    // Will idle and run animations, footstep sounds, runingsound.
}

void joystick::on_physics_step() {
    // Will claim, release, knob and movement.
}

Routine joystick::jump_centre() {
    // Will wait the length of clip "Jump", then mover centre back to (0, 1, 0).
    co_return;
}

}  // namespace triform
