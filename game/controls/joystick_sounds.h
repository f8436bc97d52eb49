#pragma once
// The sounds and effects the joysticks switch: footstep sources, the fast-run effect (an
// object with its own audio source) and the Submarine's motor.
#include "platform/audio/audio_source.h"
#include "platform/core/object_ref.h"

namespace triform {

class SceneObject;

namespace joystick_sounds {

// Enables or disables the source, if there is one.
void switch_sound(const Ref<AudioSource>& source, bool enabled);

// The fast-run effect object exists and is active itself.
bool fast_run_shown(const ObjectRef& effect);
// Activates the effect, then enables its audio source.
void show_fast_run(const ObjectRef& effect);
// Disables the effect's audio source, then deactivates it.
void hide_fast_run(const ObjectRef& effect);

// The Submarine's motor: silent at full volume while the knob rests at the Submarine's rest
// height (0.19, exact in single precision), else running at volume 0.4.
void follow_knob_with_motor(const Ref<AudioSource>& motor, const SceneObject& joystick);

}  // namespace joystick_sounds
}  // namespace triform
