/*
 * Carries the controller's property changes over to a navigation agent and runs the look-around
 * routine. A setter stores its value and notifies by name; the handler connected in the
 * constructor passes that name to apply, which copies the stored value to the agent. Looking about
 * borrows the same agent, so the routine calls ResetMovement when it runs out, and an owner that
 * stops it early, as GrazingBehavior does, has to call it itself.
 */
#include "game/enemies/ai/nav_mesh_movement_controller.h"

#include <cmath>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_queries.h"

namespace triform {

void NavMeshMovementController::reflect(TypeBuilder<NavMeshMovementController>& t) {
    t.inherit<ActorMovementController>()
        .field("navAgent", &NavMeshMovementController::navAgent)
        .property("MovementSpeed", &NavMeshMovementController::MovementSpeed,
                  &NavMeshMovementController::set_MovementSpeed)
        .property("TurningSpeed", &NavMeshMovementController::TurningSpeed,
                  &NavMeshMovementController::set_TurningSpeed);
}

void NavMeshMovementController::set_MovementSpeed(float value) {
    movementSpeed = value;
    notify("MovementSpeed");
}

void NavMeshMovementController::set_TurningSpeed(float value) {
    turningSpeed = value;
    notify("TurningSpeed");
}

NavMeshMovementController::NavMeshMovementController() {
    // Listening from the start: an AI state placed before this controller on the actor sets
    // the speeds before this controller's own creation.
    subscription_ = PropertyChanged.connect(
        [this](ActorMovementController&, std::string_view property) { apply(property); });
}

void NavMeshMovementController::on_created() {
    ActorMovementController::on_created();
    navAgent = object().get_component<NavMeshAgent>();
}

void NavMeshMovementController::on_destroyed() {
    // The handler holds this object's address, so it has to go before the object does.
    PropertyChanged.disconnect(subscription_);
    ActorMovementController::on_destroyed();
}

bool NavMeshMovementController::agent_usable() {
    if (!navAgent) {
        navAgent = object().get_component<NavMeshAgent>();
    }
    return navAgent && navAgent->enabled();
}

void NavMeshMovementController::apply(std::string_view property) {
    if (!agent_usable()) {
        return;
    }
    NavMeshAgent& agent = *navAgent;
    if (property == "MovementSpeed") {
        agent.set_speed(movementSpeed);
    } else if (property == "TurningSpeed") {
        // The agent takes degrees per second: the default of 2 radians becomes about 114.6.
        agent.set_angular_speed(turningSpeed * kRadiansToDegrees);
    } else if (property == "TargetPosition") {
        if (!object().active_in_hierarchy()) {
            return;
        }
        // A target (3, 0.2, 1) may sit in the agent as (3, 0, 1); the second comparison still
        // recognises it. Once the agent has no destination, the same target counts as new again.
        const bool same =
            agent.has_destination() && (agent.destination() == targetPosition ||
                                        (applied_target_ && *applied_target_ == targetPosition));
        if (!same && agent.set_destination(targetPosition)) {
            // Remembered only on success, so a refused target is tried again the next time it is
            // set.
            applied_target_ = targetPosition;
        }
    } else if (property == "CanMove") {
        agent.update_position = canMove;
    } else if (property == "CanTurn") {
        agent.update_rotation = canTurn;
    }
}

void NavMeshMovementController::ResetMovement() {
    if (!navAgent) {
        navAgent = object().get_component<NavMeshAgent>();
    }
    if (navAgent) {
        navAgent->warp(object().position());
    }
    ActorMovementController::ResetMovement();
}

void NavMeshMovementController::LookInPlace(glm::vec3 point) {
    if (!agent_usable()) {
        return;
    }
    set_CanMove(false);
    set_CanTurn(true);
    if (navAgent->set_destination(point)) {
        // The agent now heads for the look point; forgetting the old target lets that same target
        // through apply afterwards.
        applied_target_.reset();
    }
}

Routine NavMeshMovementController::LookAround(float secondsBetweenLooks, float totalSeconds) {
    return look_around(secondsBetweenLooks, totalSeconds);
}

Routine NavMeshMovementController::look_around(float secondsBetweenLooks, float totalSeconds) {
    StartLookInPlace.emit();
    const double started = time().time;
    // The budget counts whole seconds only.
    const double budget = std::trunc(static_cast<double>(totalSeconds));
    // The check comes last, so at least one pass runs. With looks of 2 s and a total of 3.7 s the
    // budget is 3: a pass with the right side free waits 2 + 2 s and is the only one, while passes
    // with just the left free wait 2 s each and run twice.
    do {
        // Read again on each pass because the actor may have turned meanwhile; both looks of a
        // pass share these values, so the second points opposite the first.
        const glm::vec3 position = object().position();
        const glm::vec3 right = object().right();
        const bool right_free =
            !physics::raycast(scene(), position, right, kLookRayLength).has_value();
        const bool left_free =
            !physics::raycast(scene(), position, -right, kLookRayLength).has_value();
        if (right_free) {
            LookInPlace(position + right);
            co_await wait_seconds(secondsBetweenLooks);
            if (left_free) {
                LookInPlace(position - right);
            }
            co_await wait_seconds(secondsBetweenLooks);
        } else if (left_free) {
            LookInPlace(position - right);
            co_await wait_seconds(secondsBetweenLooks);
        } else {
            co_await wait_seconds(secondsBetweenLooks);
        }
    } while (time().time - started < budget);
    StopLookInPlace.emit();
    ResetMovement();
}

}  // namespace triform
