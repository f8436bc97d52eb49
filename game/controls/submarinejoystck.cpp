#include "game/controls/submarinejoystck.h"

#include <fmt/format.h>

#include "game/controls/model_anim.h"
#include "game/controls/touch_knob.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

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

namespace {

constexpr float kRestHeight = 0.19f;  // where the Submarine's knob rests in the level scenes
constexpr float kTurnDegrees = 5.0f;
constexpr float kCruiseSpeed = 1.2f;

}  // namespace

glm::vec3 submarinejoystck::moveJoyStick() {
    touch_knob::Follow follow;
    if (!touch_knob::follow(object(), touchToWatch, joystickOrigionalpos, maxJoyDelta, follow)) {
        return touch_knob::position(object());
    }
    joyDelta = follow.joy_delta;
    distanceSpeed = follow.distance;
    isMovingBackWard = touch_knob::position(object()).y < 0.2;
    // The knob only steers: the Submarine cruises whatever the distance.
    speed = kCruiseSpeed;
    if (Text* label = text.get()) {
        label->text = fmt::format("{}", follow.knob.y);
    }
    return follow.knob;
}

void submarinejoystck::moveHorseWithRotation() {
    SceneObject* body = player.get();
    if (body == nullptr) {
        return;
    }
    touch_knob::steer(*body, controller.get(), joyDelta.z * kTurnDegrees,
                      time().delta_time() * playerSpeed * speed);
}

void submarinejoystck::fastmove() {
    playerSpeed += 100.0f;
}

void submarinejoystck::normalmove() {
    playerSpeed -= 100.0f;
}

void submarinejoystck::on_first_frame() {
    joyTrans = object().ref();
    joystickOrigionalpos = touch_knob::position(object());
    controller = player ? player->get_component<CharacterController>() : nullptr;
    if (!controller) {
        log::error(
            "submarinejoystck on '{}': field 'player' needs a body with a CharacterController",
            object().path());
    }
}

void submarinejoystck::on_physics_step() {
    if (AudioSource* motor = submotor.get()) {
        if (touch_knob::position(object()).y == kRestHeight) {
            motor->set_enabled(false);
            motor->set_volume(1.0f);
        } else {
            motor->set_enabled(true);
            motor->set_volume(0.4f);
        }
    }
    touch_knob::drive_step(*this, isJoyStickTouched, touch_knob::ReleaseLine::ScreenEdge);
}

}  // namespace triform
