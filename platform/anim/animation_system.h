#pragma once
// Advances every enabled clip player of a scene once per frame, after the frame calls, by
// the scaled frame time (a time scale of 0 freezes animation).
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/core/scene_system.h"

namespace triform {

class Engine;
class AnimationSystem;

// Base of the clip players (Animation, Animator): joins the scene's animation system while
// active and enabled.
class AnimationPlayer : public Component {
  public:
    void on_created() override;
    void on_enabled() override;
    void on_disabled() override;
    // Moves the player on by `delta_seconds` of scaled time and writes its pose.
    virtual void advance(float delta_seconds) = 0;

  protected:
    // "<object path> (<type>)", for error lines.
    std::string describe() const;

  private:
    AnimationSystem* system_ = nullptr;
};

class AnimationSystem : public SceneSystem {
  public:
    void add(AnimationPlayer& player);
    void remove(AnimationPlayer& player);
    std::size_t player_count() const;

    void after_frame(float delta_seconds) override;

  private:
    std::vector<Ref<AnimationPlayer>> players_;  // null entries: removed, compacted after a pass
    bool advancing_ = false;
};

// Adds the animation system to every new scene of `engine`.
void install_animation(Engine& engine);
// Registers Animation and Animator (idempotent).
void register_anim_types();

}  // namespace triform
