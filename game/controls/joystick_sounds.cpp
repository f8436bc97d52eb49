/*
 * Switches audio sources and effect objects for the joysticks, treating an unset reference as
 * nothing to do. The fast-run effect's own active flag is the state the run button reads, so
 * showing or hiding it also changes what the next press does.
 */
#include "game/controls/joystick_sounds.h"

#include "game/controls/touch_knob.h"
#include "platform/core/scene_object.h"

namespace triform::joystick_sounds {

namespace {

constexpr float kSubmarineRestHeight = 0.19f;  // where the Submarine's knob rests in the scenes

}  // namespace

void switch_sound(const Ref<AudioSource>& source, bool enabled) {
    if (AudioSource* s = source.get()) {
        s->set_enabled(enabled);
    }
}

bool fast_run_shown(const ObjectRef& effect) {
    return effect && effect->active_self();
}

void show_fast_run(const ObjectRef& effect) {
    if (SceneObject* object = effect.get()) {
        object->set_active(true);
        if (auto* sound = object->get_component<AudioSource>()) {
            sound->set_enabled(true);
        }
    }
}

void hide_fast_run(const ObjectRef& effect) {
    if (SceneObject* object = effect.get()) {
        if (auto* sound = object->get_component<AudioSource>()) {
            sound->set_enabled(false);
        }
        object->set_active(false);
    }
}

void follow_knob_with_motor(const Ref<AudioSource>& motor, const SceneObject& joystick) {
    AudioSource* source = motor.get();
    if (source == nullptr) {
        return;
    }
    if (touch_knob::position(joystick).y == kSubmarineRestHeight) {
        source->set_enabled(false);
        source->set_volume(1.0f);
    } else {
        source->set_enabled(true);
        source->set_volume(0.4f);
    }
}

}  // namespace triform::joystick_sounds
