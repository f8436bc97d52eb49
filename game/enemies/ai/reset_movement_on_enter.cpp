/*
 * Resets the actor's movement controller when the state is entered; the controller is looked up
 * once, at creation, and without one on the object entering does nothing.
 */
#include "game/enemies/ai/reset_movement_on_enter.h"

#include "platform/core/scene_object.h"

namespace triform {

void ResetMovementOnEnter::reflect(TypeBuilder<ResetMovementOnEnter>& t) {
    t.op("TransitionEnter", &ResetMovementOnEnter::TransitionEnter)
        .op("TransitionExit", &ResetMovementOnEnter::TransitionExit);
}

void ResetMovementOnEnter::on_created() {
    movementController_ = object().get_component<ActorMovementController>();
}

void ResetMovementOnEnter::TransitionEnter() {
    if (movementController_) {
        movementController_->ResetMovement();
    }
}

}  // namespace triform
