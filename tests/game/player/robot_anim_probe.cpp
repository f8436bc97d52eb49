/*
 * Gives test bodies named clips or animator states and reports which one is running, so that
 * animation checks need only names. The setup functions must run before the queries can be true,
 * since a body without the component counts as not playing.
 */
#include "robot_anim_probe.h"

#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/core/scene_object.h"

namespace triform {
namespace {

// Looping keeps a started clip playing however long a test steps on.
AnimationClip looping_clip(const std::string& name) {
    AnimationClip clip;
    clip.name = name;
    clip.length = 1.0f;
    clip.loop = true;
    return clip;
}

}  // namespace

void add_clip_player(SceneObject& body, const std::vector<std::string>& clips) {
    auto& player = body.add_component<Animation>();
    // With automatic play off, a clip is reported as playing only after something has started it.
    player.playAutomatically = false;
    for (const std::string& name : clips) {
        player.clips.push_back(looping_clip(name));
    }
}

void add_state_animator(SceneObject& body, const std::vector<std::string>& states) {
    auto& animator = body.add_component<Animator>();
    for (const std::string& name : states) {
        animator.states.push_back({name, looping_clip(name), true});
    }
}

bool clip_playing(const SceneObject& body, const std::string& clip) {
    const auto* player = body.get_component<Animation>();
    return player != nullptr && player->is_playing(clip);
}

bool in_state(const SceneObject& body, const std::string& state) {
    const auto* animator = body.get_component<Animator>();
    return animator != nullptr && animator->is_in_state(state);
}

}  // namespace triform
