/*
 * Holds the movement requests made for an actor and works out from its real displacement whether
 * it is moving. Requests are stored and announced through PropertyChanged, so listeners and
 * derived controllers can act on them. Each physics step SpeedCheck compares the ground position
 * with the previous one; a fast enough step reports motion directly, while a slow one schedules
 * VerifyMovementStopped, which looks at the latest speed before reporting a stop.
 */
#include "game/enemies/ai/actor_movement_controller.h"

#include <glm/geometric.hpp>

#include "platform/core/scene_object.h"

namespace triform {

// The destructor is pure virtual, which keeps the class abstract, yet derived destructors still
// call it, so it needs this definition.
ActorMovementController::~ActorMovementController() = default;

void ActorMovementController::reflect(TypeBuilder<ActorMovementController>& t) {
    t.property("TargetPosition", &ActorMovementController::TargetPosition,
               &ActorMovementController::set_TargetPosition)
        .property("TargetDirection", &ActorMovementController::TargetDirection,
                  &ActorMovementController::set_TargetDirection)
        .property("CanMove", &ActorMovementController::CanMove,
                  &ActorMovementController::set_CanMove)
        .property("CanTurn", &ActorMovementController::CanTurn,
                  &ActorMovementController::set_CanTurn)
        .property("IsMoving", &ActorMovementController::IsMoving,
                  &ActorMovementController::set_IsMoving)
        .property("MovementState", &ActorMovementController::MovementState,
                  &ActorMovementController::set_MovementState)
        .field("previousPosition", &ActorMovementController::previousPosition)
        .field("speed", &ActorMovementController::speed)
        .field("speedVerification", &ActorMovementController::speedVerification)
        .op("ResetMovement", &ActorMovementController::ResetMovement)
        .op("VerifyMovementStopped", &ActorMovementController::VerifyMovementStopped);
}

void ActorMovementController::set_TargetPosition(glm::vec3 value) {
    // Stored before the signal, so a listener that reads the property back gets the new value. The
    // other setters keep this order.
    targetPosition = value;
    notify("TargetPosition");
}

void ActorMovementController::set_TargetDirection(glm::vec3 value) {
    targetDirection = value;
    notify("TargetDirection");
}

void ActorMovementController::set_CanMove(bool value) {
    canMove = value;
    notify("CanMove");
}

void ActorMovementController::set_CanTurn(bool value) {
    canTurn = value;
    notify("CanTurn");
}

// Announces a change through StartMoving or StopMoving, not PropertyChanged. The early return
// ensures one signal per change, although SpeedCheck calls this on every moving step.
void ActorMovementController::set_IsMoving(bool value) {
    if (isMoving == value) {
        return;
    }
    isMoving = value;
    value ? StartMoving.emit() : StopMoving.emit();
}

void ActorMovementController::set_MovementState(triform::MovementState value) {
    if (movementState == value) {
        return;
    }
    movementState = value;
    notify("MovementState");
}

void ActorMovementController::on_created() {
    // Measured from where the actor starts, so standing still at spawn is not a first move.
    previousPosition = ground_position();
}

void ActorMovementController::on_physics_step() {
    SpeedCheck();
}

void ActorMovementController::on_destroyed() {
    cancel_invoke();
}

// Raises PropertyChanged for all three properties even if nothing differs, and leaves the gait and
// the target direction as they were.
void ActorMovementController::ResetMovement() {
    set_TargetPosition(object().position());
    set_CanMove(true);
    set_CanTurn(true);
}

Routine ActorMovementController::LookAround(float, float) {
    return Routine();
}

void ActorMovementController::SpeedCheck() {
    const glm::vec3 position = ground_position();
    const float step = time().delta_time();
    // A step of 0.1 units in 0.02 s gives 5 units per second; 0.0005 units gives 0.025, which
    // counts as still. A zero time step yields 0 instead of a division by zero.
    speed = step > 0.0f ? glm::distance(previousPosition, position) / step : 0.0f;
    previousPosition = position;
    if (speed > kStillSpeed) {
        set_IsMoving(true);
        if (speedVerification) {
            // Moving again within the delay drops the pending check, so a brief halt raises no
            // stop.
            cancel_invoke("VerifyMovementStopped");
            speedVerification = false;
        }
    } else if (!speedVerification) {
        invoke("VerifyMovementStopped", kStopConfirmSeconds);
        speedVerification = true;
    }
}

void ActorMovementController::VerifyMovementStopped() {
    const bool still = speed <= kStillSpeed;
    if (still && isMoving) {
        set_IsMoving(false);
    } else if (!still && !isMoving) {
        set_IsMoving(true);
    }
    // Cleared in either case so that SpeedCheck can schedule the next check.
    speedVerification = false;
}

glm::vec3 ActorMovementController::ground_position() const {
    glm::vec3 position = object().position();
    // Height is dropped so that falling or being lifted does not count as moving.
    position.y = 0.0f;
    return position;
}

}  // namespace triform
