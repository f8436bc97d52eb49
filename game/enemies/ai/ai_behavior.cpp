/*
 * Ties the life of an AI state to the enabling and disabling of its component. Entering prepares
 * the actor's movement controller and then runs the enter hooks; leaving stops the state's pending
 * work and then runs the exit hooks. Both transitions are virtual, so a derived state can replace
 * or extend them.
 */
#include "game/enemies/ai/ai_behavior.h"

#include "game/enemies/ai/nav_mesh_movement_controller.h"
#include "platform/core/scene_object.h"

namespace triform {

AIBehavior::~AIBehavior() = default;

void AIBehavior::reflect(TypeBuilder<AIBehavior>& t) {
    t.field("runSpeed", &AIBehavior::runSpeed)
        .field("walkSpeed", &AIBehavior::walkSpeed)
        .field("turningSpeed", &AIBehavior::turningSpeed)
        .field("transitionBehaviors", &AIBehavior::transitionBehaviors)
        .field("movementController", &AIBehavior::movementController)
        .op("SetupMovementController", &AIBehavior::SetupMovementController);
}

void AIBehavior::on_enabled() {
    TransitionEnter();
}

void AIBehavior::on_disabled() {
    TransitionExit();
}

void AIBehavior::TransitionEnter() {
    // Comes before the hooks, so they find the controller already reset and can adjust it.
    SetupMovementController();
    ExecuteTransitionEnterBehaviors();
}

void AIBehavior::TransitionExit() {
    cancel_invoke();
    stop_all_routines();
    ExecuteTranistionExitBehaviors();
}

void AIBehavior::SetupMovementController() {
    // A controller that is already set is kept; the lookup on the actor is only a fallback. If
    // neither yields one, the state still enters and its hooks still run.
    if (!movementController) {
        movementController = object().get_component<ActorMovementController>();
    }
    if (!movementController) {
        return;
    }
    movementController->ResetMovement();
    if (auto* nav = dynamic_cast<NavMeshMovementController*>(movementController.get())) {
        // Every gait moves at the run speed.
        nav->set_MovementSpeed(runSpeed);
        nav->set_TurningSpeed(turningSpeed);
    }
}

void AIBehavior::ExecuteTransitionEnterBehaviors() {
    for (const Ref<AITransitionBehavior>& hook : transitionBehaviors) {
        // Empty entries in the list are skipped; the remaining hooks run in list order.
        if (hook) {
            hook->TransitionEnter();
        }
    }
}

void AIBehavior::ExecuteTranistionExitBehaviors() {
    for (const Ref<AITransitionBehavior>& hook : transitionBehaviors) {
        if (hook) {
            hook->TransitionExit();
        }
    }
}

}  // namespace triform
