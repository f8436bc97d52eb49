/*
 * Drives the body from a mouse or a finger once per frame, choosing between two speed factors by
 * the knob's height and distance. The frame update sets the motor sound from the knob's height
 * before the drive moves it. The held flag belongs to the instance, so joysticks of this class do
 * not share a hold.
 */
#include "game/controls/submarinejoystickmouse.h"

#include "game/controls/joystick_sounds.h"
#include "platform/core/scene_object.h"

namespace triform {

void submarinejoystickmouse::reflect(TypeBuilder<submarinejoystickmouse>& t) {
    t.field("isJoyStickTouched", &submarinejoystickmouse::isJoyStickTouched)
        .field("player", &submarinejoystickmouse::player)
        .field("submotor", &submarinejoystickmouse::submotor)
        .field("isFast", &submarinejoystickmouse::isFast);
    reflect_knob(t);
    reflect_pointer(t);
    t.field("controller", &submarinejoystickmouse::controller)
        .op("moveJoyStick", &submarinejoystickmouse::moveJoyStick)
        .op("moveHorseWithRotation", &submarinejoystickmouse::moveHorseWithRotation)
        .op("FastMove", &submarinejoystickmouse::FastMove)
        .op("NormalMove", &submarinejoystickmouse::NormalMove);
}

namespace {

constexpr float kRestHeight = 0.19f;  // where the Submarine's knob rests in the level scenes

}  // namespace

glm::vec3 submarinejoystickmouse::moveJoyStick() {
    const float height = touch_knob::position(object()).y;  // before this frame's move
    const glm::vec3 knob = follow_pointer();
    // Low is a strip here, not everything under 0.2. From a rest of 0.19, a knob drawn down to
    // 0.15 lies 0.04 away, past the 0.03 limit, and backs because of this test.
    const bool low = height >= 0.13f && height <= 0.17f;
    isMovingBackWard = low;
    speed = (distanceSpeed < 0.03 || low) ? -1.0f : 2.0f;
    return knob;
}

void submarinejoystickmouse::FastMove() {
    speed += 30.0f;
}

void submarinejoystickmouse::NormalMove() {
    isFast = true;
}

void submarinejoystickmouse::on_first_frame() {
    take_knob_and_mover();
}

void submarinejoystickmouse::on_frame() {
    // The comparison is exact: the sound's condition turns false only when the knob stands at
    // precisely 0.19f.
    joystick_sounds::switch_sound(submotor, touch_knob::position(object()).y != kRestHeight);
    drive_frame(*this, isJoyStickTouched);
}

}  // namespace triform
