/*
 * Runs one joystick update from touch to body movement. drive lets touch_knob settle who holds the
 * knob, then moveJoyStick finds its new place and the speed factor, and moveHorseWithRotation
 * turns and moves the body with them. A pushed offset takes the same path when no touch holds the
 * knob. take_knob_and_mover has to run first, because offsets are measured from the rest position
 * it stores.
 */
#include "game/controls/touch_joystick.h"

#include <glm/geometric.hpp>

#include "game/controls/touch_knob.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace triform {

void TouchJoystick::take_knob_and_mover() {
    joyTrans = object().ref();
    // Rest is wherever the knob stands now, so this must run before anything moves it.
    joystickOrigionalpos = touch_knob::position(object());
    SceneObject* body = steered_body();
    controller = body != nullptr ? body->get_component<CharacterController>() : nullptr;
    if (!controller) {
        log::error("{} on '{}': field 'player' needs a body with a CharacterController",
                   settings().kind, object().path());
    }
}

std::optional<glm::vec3> TouchJoystick::follow() {
    touch_knob::Follow follow;
    if (push_drives_) {
        glm::vec3 offset(*pushed_, 0.0f);
        const float length = glm::length(offset);
        if (length > maxJoyDelta) {
            // Shortens the offset but keeps its direction: (0.3, 0.4) has length 0.5, so a radius
            // of 0.05 scales it by 0.1 to (0.03, 0.04).
            offset *= maxJoyDelta / length;
        }
        follow.knob = joystickOrigionalpos + offset;
        follow.joy_delta = {-offset.y, 0.0f, offset.x};
        follow.distance = glm::distance(follow.knob, joystickOrigionalpos);
    } else if (!touch_knob::follow(object(), touchToWatch, joystickOrigionalpos, maxJoyDelta,
                                   follow)) {
        return std::nullopt;
    }
    joyDelta = follow.joy_delta;
    distanceSpeed = follow.distance;
    isMovingBackWard = touch_knob::position(object()).y < 0.2f;
    return follow.knob;
}

glm::vec3 TouchJoystick::moveJoyStick() {
    const std::optional<glm::vec3> knob = follow();
    if (!knob) {
        // No touch to follow: the speed, offset and distance keep their last values.
        return touch_knob::position(object());
    }
    const StickSettings& rules = settings();
    const speed_bands::SpeedBand band =
        stick_settings::pick_band(rules, distanceSpeed, isMovingBackWard, isrunning);
    // The old speed goes in as well, because Keep returns it unchanged.
    speed = speed_bands::band_speed(band, rules.speeds, speed);
    after_move(band, *knob);
    return *knob;
}

void TouchJoystick::after_move(speed_bands::SpeedBand band, const glm::vec3& /*knob*/) {
    // Must come before the lookup: Keep has the value 4, one past the end of the four clips.
    if (band == speed_bands::SpeedBand::Keep) {
        return;
    }
    const int clip = settings().band_clips[static_cast<std::size_t>(band)];
    if (clip != StickSettings::kNoClip) {
        play_band_clip(clip);
    }
}

void TouchJoystick::moveHorseWithRotation() {
    SceneObject* body = steered_body();
    if (body == nullptr) {
        return;
    }
    const StickSettings& rules = settings();
    // The armed walk turns faster the faster it walks, and the other way while backing.
    const float turn = rules.turn_grows_with_speed ? joyDelta.z * speed * rules.turn_degrees
                                                   : joyDelta.z * rules.turn_degrees;
    // The turn is per update and not scaled by time, while the distance is. A knob 0.05 to the
    // right at 30 degrees turns the body 1.5 degrees each update, whatever the update's length.
    touch_knob::steer(*body, controller.get(), turn, time().delta_time() * playerSpeed * speed);
}

void TouchJoystick::push_knob(glm::vec2 offset) {
    pushed_ = offset;
}

void TouchJoystick::let_go_of_knob() {
    pushed_.reset();
}

// Takes the caller's flag by reference, since a claim or release is written back into it.
void TouchJoystick::drive(bool& held) {
    const touch_knob::Outcome outcome =
        touch_knob::update({held, touchToWatch}, object(), settings().release_line);
    const bool released = outcome == touch_knob::Outcome::Released;
    if (outcome == touch_knob::Outcome::Drive) {
        touch_knob::place(object(), moveJoyStick());
        moveHorseWithRotation();
    } else if (pushed_ && !held) {
        // Set only around this move, so that follow reads the pushed offset instead of a touch.
        push_drives_ = true;
        touch_knob::place(object(), moveJoyStick());
        moveHorseWithRotation();
        push_drives_ = false;
    }
    // True for the one update after the push was let go. If a touch has taken over, the knob stays
    // with it and that touch's release brings it back to rest.
    const bool push_ended = pushed_last_ && !pushed_ && !held;
    pushed_last_ = pushed_.has_value() && !held;
    if (released || push_ended) {
        touch_knob::place(object(), joystickOrigionalpos);
        if (settings().idle_on_release) {
            play_idle_after_release();
        }
    }
}

}  // namespace triform
