/*
 * Looks up an animation component on or below a model object and starts the requested clip or
 * state only when it is not already playing, so a joystick can repeat the same request every
 * frame. play_models combines lookup and start for one clip-played model and several
 * state-animated ones. A null object or component turns a start into a no-op and a length into 0.
 */
#include "game/controls/model_anim.h"

#include "platform/physics/character_controller.h"

#include <string>

#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/core/scene_object.h"

namespace triform::model_anim {

Animation* clip_player(const SceneObject* object) {
    return object != nullptr ? object->get_component_in_children<Animation>(true) : nullptr;
}

Animator* state_animator(const SceneObject* object) {
    return object != nullptr ? object->get_component_in_children<Animator>(true) : nullptr;
}

void play_clip(Animation* player, std::string_view clip) {
    const std::string name(clip);
    if (player != nullptr && !player->is_playing(name)) {
        player->play(name);
    }
}

void play_state(Animator* animator, std::string_view state) {
    const std::string name(state);
    if (animator != nullptr && !animator->is_in_state(name)) {
        animator->play(name);
    }
}

bool active(const SceneObject* object) {
    return object != nullptr && object->active_in_hierarchy();
}

void play_models(const ObjectRef& clip_model, std::string_view clip,
                 std::initializer_list<ObjectRef> state_models, std::string_view state) {
    if (active(clip_model.get())) {
        play_clip(clip_player(clip_model.get()), clip);
    }
    for (const ObjectRef& model : state_models) {
        if (active(model.get())) {
            play_state(state_animator(model.get()), state);
        }
    }
}

float clip_length(const SceneObject* object, std::string_view clip) {
    const Animation* player = clip_player(object);
    return player != nullptr ? player->length(std::string(clip)) : 0.0f;
}

// Both arguments are taken by value because the coroutine still needs them after the wait. The
// mover is resolved only then, and a null one is skipped. Without a clip player the wait is 0
// seconds.
Routine centre_after_jump(ObjectRef model, Ref<CharacterController> mover) {
    co_await wait_seconds(clip_length(model.get(), "Jump"));
    if (CharacterController* controller = mover.get()) {
        controller->center = {0.0f, 1.0f, 0.0f};
    }
}

}  // namespace triform::model_anim
