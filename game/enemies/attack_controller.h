#pragma once
// Tracks whether the player is inside the trigger volume around an actor, and keeps the
// actor's animator "attack" flag down while the player is outside.
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/collision_info.h"
#include "platform/core/object_ref.h"
#include "platform/core/type_builder.h"

namespace triform {

class Animator;

class AttackController : public Behaviour {
  public:
    static void reflect(TypeBuilder<AttackController>& t);

    // Set on the first frame, if unset, to the object named "Player".
    ObjectRef target;
    // Set on the first frame, if unset, to the animator on this object.
    Ref<Animator> animator;
    bool playerInRange = false;
    float minAttackDistance = 0.0f;
    int allowedTargets = 0;
    float attackTime = 0.0f;
    float coolDown = 2.0f;
    Ref<AudioSource> AttackSound;

    void on_first_frame() override;
    void on_frame() override;
    void on_trigger_begin(const CollisionInfo& collision) override;
    void on_trigger_end(const CollisionInfo& collision) override;

    // The attack itself is left to the actor's animation.
    void Attack();

  private:
    // Looks at the player within reach; nothing uses the result yet.
    void sense_player_in_reach();
};

}  // namespace triform
