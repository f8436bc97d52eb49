/*
 * Steps a scene's clip players once per frame. A player looks up the scene's system when created,
 * joins its list when enabled and leaves it when disabled; after_frame() calls advance() on each
 * listed player. Players may come and go during that pass, so a removal then only clears the
 * entry, and the list is compacted afterwards.
 */
#include "platform/anim/animation_system.h"

#include <algorithm>

#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"

namespace triform {

void AnimationPlayer::on_created() {
    system_ = scene().system<AnimationSystem>();
    if (system_ == nullptr) {
        // The player stays usable without a system, but nothing advances it.
        log::error("{}: the scene has no animation system (install_animation was not called)",
                   describe());
    }
}

void AnimationPlayer::on_enabled() {
    if (system_ != nullptr) {
        system_->add(*this);
    }
}

void AnimationPlayer::on_disabled() {
    if (system_ != nullptr) {
        system_->remove(*this);
    }
}

std::string AnimationPlayer::describe() const {
    return fmt::format("{} ({})", object().path(), type_name());
}

void AnimationSystem::add(AnimationPlayer& player) {
    const Ref<AnimationPlayer> ref(&player);
    // A second entry would advance the player twice per frame.
    if (std::find(players_.begin(), players_.end(), ref) == players_.end()) {
        players_.push_back(ref);
    }
}

void AnimationSystem::remove(AnimationPlayer& player) {
    const Ref<AnimationPlayer> ref(&player);
    for (Ref<AnimationPlayer>& entry : players_) {
        if (entry == ref) {
            // Clearing instead of erasing keeps the indices of a running pass valid; erasing would
            // shift the next player into a visited slot and skip it.
            entry = nullptr;
        }
    }
    if (!advancing_) {
        std::erase_if(players_, [](const Ref<AnimationPlayer>& p) { return !p; });
    }
}

std::size_t AnimationSystem::player_count() const {
    return static_cast<std::size_t>(
        std::count_if(players_.begin(), players_.end(), [](const auto& p) { return bool(p); }));
}

void AnimationSystem::after_frame(float delta_seconds) {
    advancing_ = true;
    // Players added during the pass start next frame.
    const std::size_t count = players_.size();
    // Indexed because an add during the pass may reallocate the vector and invalidate iterators.
    for (std::size_t i = 0; i < count; ++i) {
        if (AnimationPlayer* player = players_[i].get()) {
            player->advance(delta_seconds);
        }
    }
    advancing_ = false;
    std::erase_if(players_, [](const Ref<AnimationPlayer>& p) { return !p; });
}

void install_animation(Engine& engine) {
    engine.add_scene_setup(
        [](Scene& scene) { scene.add_system(std::make_unique<AnimationSystem>()); });
}

void register_anim_types() {
    register_type<Animation>("Animation");
    register_type<Animator>("Animator");
}

}  // namespace triform
