/*
 * Switches the Robot between its normal and zoom setups by toggling paired objects and re-posing
 * the body that is active. enter() saves a body's local rotation before turning it, and leave()
 * puts that rotation back, so the two optional rotations are the state that links the calls. The
 * handler's zoomed flag is set and cleared along with the zoom gun.
 */
#include "game/player/robot_zoom.h"

#include <string_view>

#include "game/common/find_object.h"
#include "game/common/names.h"
#include "game/common/slots.h"
#include "game/player/robot_bodies.h"
#include "game/player/robot_handler.h"
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace triform {

namespace {

using objects::component_on;
using objects::is_active;
using objects::set_active;

// Turns are in degrees about the body's own vertical axis.
constexpr float kDefenderZoomTurn = -11.483f;
constexpr float kDestroyerZoomTurn = -16.08f;
constexpr float kDefenderZoomGunDrop = 0.1f;

constexpr std::string_view kTouchPad = "TouchPad";

void set_audio_enabled(SceneObject* object, bool enabled) {
    if (object == nullptr) {
        return;
    }
    if (AudioSource* source = object->get_component<AudioSource>()) {
        source->set_enabled(enabled);
    }
}

}  // namespace

void RobotZoom::enter() {
    RobotHandler& r = robot_;
    set_active(r.zoomfirepoint, true);
    set_active(r.zoomgun, true);
    r.zoomed = true;
    // May change which holder zoomgun refers to, hence the second activation after it.
    bodies_.take_gun_holder();
    set_active(r.zoomgun, true);  // the holder of the body shown now

    if (SceneObject* sounds = r.scene().find(object_names::kSounds)) {
        set_audio_enabled(FindObject::Find(sounds, object_names::kRunSound), false);
        set_audio_enabled(FindObject::Find(sounds, object_names::kWalkSound), false);
    }

    if (is_active(r.robot)) {
        if (Animation* clips = component_on<Animation>(r.robot)) {
            clips->play("shootidle");
        }
    }
    if (is_active(r.robot2)) {
        if (Animator* states = component_on<Animator>(r.robot2)) {
            states->play("ShootIdle");
        }
        turn_for_zoom(*r.robot2, defender_rest_rotation_, kDefenderZoomTurn);
        // Lowers the guns to suit the zoom posture; leave() passes 0 to cancel the drop.
        bodies_.place_defender_guns(kDefenderZoomGunDrop);
    }
    if (is_active(r.robot3)) {
        if (Animator* states = component_on<Animator>(r.robot3)) {
            states->play("ShootIdle");
        }
        turn_for_zoom(*r.robot3, destroyer_rest_rotation_, kDestroyerZoomTurn);
    }

    set_touch_pad_active(false);
    set_active(r.zoomoutbtn, true);
    set_active(r.zoombtn, false);
    set_active(r.normalcontrols, false);
    set_active(r.zoomcontrols, true);
    set_active(r.zoomcam, true);
    set_active(r.zoomJoystick, false);
    set_active(r.morviJoystick, false);
    set_active(r.bakicamry, false);
}

void RobotZoom::leave() {
    RobotHandler& r = robot_;
    if (is_active(r.robot2)) {
        restore_from_zoom(*r.robot2, defender_rest_rotation_);
        bodies_.place_defender_guns(0.0f);
    }
    if (is_active(r.robot3)) {
        restore_from_zoom(*r.robot3, destroyer_rest_rotation_);
    }

    set_touch_pad_active(true);
    set_active(r.zoomfirepoint, false);
    set_active(r.zoomgun, false);
    r.zoomed = false;
    set_active(r.zoomoutbtn, false);
    set_active(r.zoombtn, true);
    set_active(r.normalcontrols, true);
    set_active(r.zoomcontrols, false);
    set_active(r.zoomcam, false);
    set_active(r.bakicamry, true);
    set_active(r.morviJoystick, true);

    // A dead player gets no idle clip, which would replace whatever the body is playing.
    if (!slots::player_dead) {
        bodies_.play_animation("idle", "Idle");
    }
}

// Saves the rotation only if none is held, so a repeated enter() cannot record an already turned
// body as the rest pose. Two turns of -11.483 degrees add up to -22.966, yet a single restore
// still returns to the true start.
void RobotZoom::turn_for_zoom(SceneObject& body, std::optional<glm::quat>& rest, float degrees) {
    if (!rest) {
        rest = body.local_rotation();
    }
    body.rotate({0.0f, 1.0f, 0.0f}, degrees, Space::Self);
}

void RobotZoom::restore_from_zoom(SceneObject& body, std::optional<glm::quat>& rest) {
    // Undo every zoom turn at once, so turns cannot pile up over zoom cycles.
    if (rest) {
        body.set_local_rotation(*rest);
        // Emptying the slot lets the next zoom record the rotation the body has by then; a kept
        // value would bring back an outdated one.
        rest.reset();
    }
}

// The pad is looked up below the level object on each call, and nothing happens if either is
// absent.
void RobotZoom::set_touch_pad_active(bool active) {
    if (SceneObject* level = robot_.scene().find(object_names::kLevel)) {
        if (SceneObject* touch_pad = FindObject::Find(level, kTouchPad)) {
            touch_pad->set_active(active);
        }
    }
}

}  // namespace triform
