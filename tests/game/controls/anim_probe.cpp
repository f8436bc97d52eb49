/*
 * Builds bare clip and state players from names alone, then reports by name what they are playing,
 * so a test can check which animation was chosen without any asset data.
 */
#include "anim_probe.h"

#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/core/scene_object.h"

namespace triform::anim_probe {

void add_clips(SceneObject& object, std::initializer_list<const char*> clips, float jump_length) {
    auto& player = object.add_component<Animation>();
    // With automatic play off, a clip found playing was started by the code under test.
    player.playAutomatically = false;
    for (const char* name : clips) {
        AnimationClip clip;
        clip.name = name;
        clip.length = std::string(name) == "Jump" ? jump_length : 1.0f;
        clip.loop = std::string(name) != "Jump";
        player.clips.push_back(clip);
    }
}

bool clip_playing(const SceneObject& object, const std::string& clip) {
    const auto* player = object.get_component<Animation>();
    // An object without a clip player counts as not playing.
    return player != nullptr && player->is_playing(clip);
}

void add_states(SceneObject& object, std::initializer_list<const char*> states) {
    auto& animator = object.add_component<Animator>();
    for (const char* name : states) {
        AnimatorState state;
        state.name = name;
        state.clip.name = name;
        state.clip.length = 1.0f;
        state.loop = true;
        animator.states.push_back(state);
    }
}

std::string state(const SceneObject& object) {
    const auto* animator = object.get_component<Animator>();
    // The marker keeps a missing animator distinguishable from a state name in a failed
    // comparison.
    return animator != nullptr ? animator->current_state() : std::string("<none>");
}

}  // namespace triform::anim_probe
