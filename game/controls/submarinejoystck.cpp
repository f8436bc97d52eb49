#include "game/controls/submarinejoystck.h"

#include <fmt/format.h>

#include "game/controls/joystick_sounds.h"
#include "game/controls/touch_knob.h"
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

namespace {

constexpr float kTurnDegrees = 5.0f;
// The knob only steers: the Submarine cruises at this factor whatever the distance.
constexpr float kCruiseSpeed = 1.2f;

}  // namespace

glm::vec3 submarinejoystck::moveJoyStick() {
    const std::optional<glm::vec3> knob = follow_touch();
    if (!knob) {
        return touch_knob::position(object());
    }
    speed = kCruiseSpeed;
    if (Text* label = text.get()) {
        label->text = fmt::format("{}", knob->y);
    }
    return *knob;
}

void submarinejoystck::moveHorseWithRotation() {
    steer(player.get(), joyDelta.z * kTurnDegrees);
}

void submarinejoystck::fastmove() {
    playerSpeed += 100.0f;
}

void submarinejoystck::normalmove() {
    playerSpeed -= 100.0f;
}

void submarinejoystck::on_first_frame() {
    take_knob_and_mover(player.get(), "submarinejoystck");
}

void submarinejoystck::on_physics_step() {
    joystick_sounds::follow_knob_with_motor(submotor, object());
    touch_knob::drive_step(*this, isJoyStickTouched, touch_knob::ReleaseLine::ScreenEdge);
}

}  // namespace triform
