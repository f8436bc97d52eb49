/*
 * Resets the actor's movement controller when the state is left, using the one found at creation;
 * if none was found then, leaving the state does nothing.
 */
#include "game/enemies/ai/reset_movement_on_exit.h"

#include "platform/core/scene_object.h"

namespace triform {

void ResetMovementOnExit::reflect(TypeBuilder<ResetMovementOnExit>& t) {
    t.op("TransitionEnter", &ResetMovementOnExit::TransitionEnter)
        .op("TransitionExit", &ResetMovementOnExit::TransitionExit);
}

void ResetMovementOnExit::on_created() {
    movementController_ = object().get_component<ActorMovementController>();
}

void ResetMovementOnExit::TransitionExit() {
    if (movementController_) {
        movementController_->ResetMovement();
    }
}

}  // namespace triform
