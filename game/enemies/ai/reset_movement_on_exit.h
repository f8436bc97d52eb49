#pragma once
// Stops the actor where it stands when the state is left.
#include "game/enemies/ai/actor_movement_controller.h"
#include "game/enemies/ai/ai_transition_behavior.h"

namespace triform {

class ResetMovementOnExit : public AITransitionBehavior {
  public:
    static void reflect(TypeBuilder<ResetMovementOnExit>& t);

    void on_created() override;
    void TransitionEnter() override {}
    void TransitionExit() override;

  private:
    Ref<ActorMovementController> movementController_;
};

}  // namespace triform
