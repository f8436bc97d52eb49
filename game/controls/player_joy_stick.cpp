#include "game/controls/player_joy_stick.h"

namespace triform {

void PlayerJoyStick::reflect(TypeBuilder<PlayerJoyStick>& t) {
    t.field("player", &PlayerJoyStick::player)
        .field("robot", &PlayerJoyStick::robot)
        .field("robot2", &PlayerJoyStick::robot2)
        .field("robot3", &PlayerJoyStick::robot3)
        .field("gun", &PlayerJoyStick::gun)
        .field("emptygamobj", &PlayerJoyStick::emptygamobj)
        .field("gunstartposition", &PlayerJoyStick::gunstartposition)
        .field("isJoyStickTouched", &PlayerJoyStick::isJoyStickTouched)
        .field("isMovingBackWard", &PlayerJoyStick::isMovingBackWard)
        .field("isrunning", &PlayerJoyStick::isrunning)
        .field("touchToWatch", &PlayerJoyStick::touchToWatch)
        .field("speed", &PlayerJoyStick::speed)
        .field("playerSpeed", &PlayerJoyStick::playerSpeed)
        .field("maxJoyDelta", &PlayerJoyStick::maxJoyDelta)
        .field("joystickOrigionalpos", &PlayerJoyStick::joystickOrigionalpos)
        .field("joyDelta", &PlayerJoyStick::joyDelta)
        .field("joyTrans", &PlayerJoyStick::joyTrans)
        .field("distanceSpeed", &PlayerJoyStick::distanceSpeed)
        .field("animIndex", &PlayerJoyStick::animIndex)
        .field("controller", &PlayerJoyStick::controller)
        .field("runsound", &PlayerJoyStick::runsound)
        .field("walksound", &PlayerJoyStick::walksound)
        .op("moveJoyStick", &PlayerJoyStick::moveJoyStick)
        .op("moveHorseWithRotation", &PlayerJoyStick::moveHorseWithRotation)
        .op("runIdleAnim", &PlayerJoyStick::runIdleAnim)
        .op("runWalkAnim", &PlayerJoyStick::runWalkAnim)
        .op("runactive", &PlayerJoyStick::runactive)
        .op("runUpactive", &PlayerJoyStick::runUpactive)
        .op("runFalseCheck", &PlayerJoyStick::runFalseCheck);
}

glm::vec3 PlayerJoyStick::moveJoyStick() {
    // Will clamp the knob to maxJoyDelta around rest and choose speed.
    return joystickOrigionalpos;
}

void PlayerJoyStick::moveHorseWithRotation() {
    // Will turn the steered body by the knob and move it through its mover.
}

void PlayerJoyStick::runIdleAnim() {
    // Will gun back to start, shoot-idle animations; animIndex cycles 1, 2.
}

void PlayerJoyStick::runWalkAnim([[maybe_unused]] int animIndexX) {
    // Will 0, 1: gun walking pose and shoot-walk; 2: run animations while running.
}

void PlayerJoyStick::runactive() {
    isrunning = true;
    animIndex = 2;
}

void PlayerJoyStick::runUpactive() {
    isrunning = false;
    animIndex = 1;
}

void PlayerJoyStick::runFalseCheck() {
    isrunning = false;
    animIndex = 1;
}

void PlayerJoyStick::on_first_frame() {
    // Will bodies under "level", gun start position, rest position, mover.
}

void PlayerJoyStick::on_frame() {
    // Will footsteps off; claim, release, knob and movement (armed-walk rules).
}

}  // namespace triform
