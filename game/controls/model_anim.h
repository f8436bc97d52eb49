#pragma once
// How the joysticks drive the models' animations: a clip player or a state animator found on
// a model object (or below it), each started only when not already playing what is asked.
#include <initializer_list>
#include <string_view>

#include "platform/core/object_ref.h"
#include "platform/core/routine.h"

namespace triform {

class Animation;
class Animator;
class SceneObject;
class CharacterController;

namespace model_anim {

// The object's clip player or state animator (on it, else below it), or null.
Animation* clip_player(const SceneObject* object);
Animator* state_animator(const SceneObject* object);
// Starts the clip unless it is playing already (playing restarts a clip from its start).
void play_clip(Animation* player, std::string_view clip);
// Enters the state unless the animator is in it already.
void play_state(Animator* animator, std::string_view state);
// The object exists and is active in the scene.
bool active(const SceneObject* object);
// The clip on the clip-played model and the state on each state-animated model, each only if
// its model is active (a Robot model that is not the selected robot is left alone).
void play_models(const ObjectRef& clip_model, std::string_view clip,
                 std::initializer_list<ObjectRef> state_models, std::string_view state);
// The clip's length in seconds on the object's clip player; 0 without one.
float clip_length(const SceneObject* object, std::string_view clip);

// A jump's landing: waits the length of the model's "Jump" clip, then sets the mover's centre
// back to standing height (0, 1, 0).
Routine centre_after_jump(ObjectRef model, Ref<CharacterController> mover);

}  // namespace model_anim
}  // namespace triform
