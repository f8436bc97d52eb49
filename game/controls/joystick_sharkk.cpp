#include "game/controls/joystick_sharkk.h"

namespace triform {

void joystickSharkk::reflect(TypeBuilder<joystickSharkk>& t) {
    t.static_field("isJoyStickTouched", &joystickSharkk::isJoyStickTouched)
        .field("player", &joystickSharkk::player)
        .field("player1", &joystickSharkk::player1)
        .field("runingsound", &joystickSharkk::runingsound)
        .field("fastruuning", &joystickSharkk::fastruuning)
        .field("isMovingBackWard", &joystickSharkk::isMovingBackWard)
        .field("isrunning", &joystickSharkk::isrunning)
        .field("touchToWatch", &joystickSharkk::touchToWatch)
        .field("speed", &joystickSharkk::speed)
        .field("playerSpeed", &joystickSharkk::playerSpeed)
        .field("maxJoyDelta", &joystickSharkk::maxJoyDelta)
        .field("joystickOrigionalpos", &joystickSharkk::joystickOrigionalpos)
        .field("joyDelta", &joystickSharkk::joyDelta)
        .field("joyTrans", &joystickSharkk::joyTrans)
        .field("distanceSpeed", &joystickSharkk::distanceSpeed)
        .field("AnimationClipsIdle", &joystickSharkk::AnimationClipsIdle)
        .field("AnimationClipsWalk", &joystickSharkk::AnimationClipsWalk)
        .field("animIndex", &joystickSharkk::animIndex)
        .field("controller", &joystickSharkk::controller)
        .field("controller1", &joystickSharkk::controller1)
        .op("moveJoyStick", &joystickSharkk::moveJoyStick)
        .op("moveHorseWithRotation", &joystickSharkk::moveHorseWithRotation)
        .op("run", &joystickSharkk::run)
        .op("runup", &joystickSharkk::runup)
        .op("fastmove", &joystickSharkk::fastmove)
        .op("normalmove", &joystickSharkk::normalmove)
        .op("JumpButtonClickListener", &joystickSharkk::JumpButtonClickListener)
        .op("runIdleAnim", &joystickSharkk::runIdleAnim)
        .op("runWalkAnim", &joystickSharkk::runWalkAnim);
}

glm::vec3 joystickSharkk::moveJoyStick() {
    // Will clamp the knob to maxJoyDelta around rest and choose speed.
    return joystickOrigionalpos;
}

void joystickSharkk::moveHorseWithRotation() {
    // Will turn the steered body by the knob and move it through its mover.
}

void joystickSharkk::run() {
    // Will latch running, or stop it if the fast-run effect is on.
}

void joystickSharkk::runup() {
    // Will fast-run effect off, isrunning cleared.
}

void joystickSharkk::fastmove() {
    playerSpeed += 100.0f;
}

void joystickSharkk::normalmove() {
    playerSpeed -= 100.0f;
}

void joystickSharkk::JumpButtonClickListener() {
    // Will stop player1's clips, play "Jump", then the Robot joystick's jump.
}

void joystickSharkk::runIdleAnim() {
    // Will idle clip at animIndex on player1; animIndex cycles 1, 2.
}

void joystickSharkk::runWalkAnim([[maybe_unused]] int animIndexX) {
    // Will walk-list clip at animIndexX on player1.
}

void joystickSharkk::on_first_frame() {
    // Will playerSpeed 60 in water else 10, rest position, mover, clip lists.
}

void joystickSharkk::on_physics_step() {
    // Will claim, release, knob and movement (Shark rules).
}

Routine joystickSharkk::jump_centre() {
    // Will wait the length of clip "Jump", then mover centre back to (0, 1, 0).
    co_return;
}

}  // namespace triform
