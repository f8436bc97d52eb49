#include "game/controls/submarinejoystck.h"

namespace triform {

void submarinejoystck::reflect(TypeBuilder<submarinejoystck>& t) {
    t.static_field("isJoyStickTouched", &submarinejoystck::isJoyStickTouched)
        .field("player", &submarinejoystck::player)
        .field("submotor", &submarinejoystck::submotor)
        .field("text", &submarinejoystck::text)
        .field("isMovingBackWard", &submarinejoystck::isMovingBackWard)
        .field("isrunning", &submarinejoystck::isrunning)
        .field("touchToWatch", &submarinejoystck::touchToWatch)
        .field("speed", &submarinejoystck::speed)
        .field("playerSpeed", &submarinejoystck::playerSpeed)
        .field("maxJoyDelta", &submarinejoystck::maxJoyDelta)
        .field("joystickOrigionalpos", &submarinejoystck::joystickOrigionalpos)
        .field("joyDelta", &submarinejoystck::joyDelta)
        .field("joyTrans", &submarinejoystck::joyTrans)
        .field("distanceSpeed", &submarinejoystck::distanceSpeed)
        .field("controller", &submarinejoystck::controller)
        .op("moveJoyStick", &submarinejoystck::moveJoyStick)
        .op("moveHorseWithRotation", &submarinejoystck::moveHorseWithRotation)
        .op("fastmove", &submarinejoystck::fastmove)
        .op("normalmove", &submarinejoystck::normalmove);
}

glm::vec3 submarinejoystck::moveJoyStick() {
    // Will clamp the knob to maxJoyDelta around rest and choose speed.
    return joystickOrigionalpos;
}

void submarinejoystck::moveHorseWithRotation() {
    // Will turn the steered body by the knob and move it through its mover.
}

void submarinejoystck::fastmove() {
    playerSpeed += 100.0f;
}

void submarinejoystck::normalmove() {
    playerSpeed -= 100.0f;
}

void submarinejoystck::on_first_frame() {
    // Will rest position, mover.
}

void submarinejoystck::on_physics_step() {
    // Will motor sound, claim, release, cruise at 1.2, steer.
}

}  // namespace triform
