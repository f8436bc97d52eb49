#pragma once
// The base of every AI state behaviour (battle, patrol, ...). Enabling the behaviour enters
// its state, disabling it leaves the state: leaving first cancels every delayed call and
// routine of the behaviour, then runs the exit hooks.
#include <vector>

#include "game/enemies/ai/actor_movement_controller.h"
#include "game/enemies/ai/ai_transition_behavior.h"
#include "platform/core/behaviour.h"
#include "platform/core/type_builder.h"

namespace triform {

class AIBehavior : public Behaviour {
  public:
    ~AIBehavior() override = 0;

    static void reflect(TypeBuilder<AIBehavior>& t);

    float runSpeed = 5.0f;
    // Not read by the framework; states may use it.
    float walkSpeed = 3.0f;
    // Radians per second.
    float turningSpeed = 5.0f;
    std::vector<Ref<AITransitionBehavior>> transitionBehaviors;
    // Found on the actor when the state is first entered, if not set.
    Ref<ActorMovementController> movementController;

    void on_enabled() override;
    void on_disabled() override;

    virtual void TransitionEnter();
    virtual void TransitionExit();

    void SetupMovementController();
    void ExecuteTransitionEnterBehaviors();
    void ExecuteTranistionExitBehaviors();
};

}  // namespace triform
