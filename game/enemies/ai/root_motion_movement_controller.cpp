/*
 * Turns controller properties into animator parameters and a facing rotation. Setters store a
 * value and notify; apply, connected on the first frame, picks the reaction by property name.
 * Reactions can chain: a target position becomes a target direction, which turns the actor and
 * sets the inputs, and a gait sets the speeds, whose own notifications write the inputs.
 */
#include "game/enemies/ai/root_motion_movement_controller.h"

#include <glm/geometric.hpp>

#include "platform/core/rotation_math.h"
#include "platform/core/scene_object.h"

namespace triform {

void RootMotionMovementController::reflect(TypeBuilder<RootMotionMovementController>& t) {
    t.inherit<ActorMovementController>()
        .property("ForwardSpeed", &RootMotionMovementController::ForwardSpeed,
                  &RootMotionMovementController::set_ForwardSpeed)
        .property("LateralSpeed", &RootMotionMovementController::LateralSpeed,
                  &RootMotionMovementController::set_LateralSpeed);
}

void RootMotionMovementController::set_ForwardSpeed(float value) {
    forwardSpeed = value;
    notify("ForwardSpeed");
}

void RootMotionMovementController::set_LateralSpeed(float value) {
    lateralSpeed = value;
    notify("LateralSpeed");
}

void RootMotionMovementController::on_first_frame() {
    // Fetched before connecting, so the first change handled already finds the animator.
    animator_ = object().get_component<Animator>();
    subscription_ = PropertyChanged.connect(
        [this](ActorMovementController&, std::string_view property) { apply(property); });
}

void RootMotionMovementController::on_destroyed() {
    PropertyChanged.disconnect(subscription_);
    ActorMovementController::on_destroyed();
}

void RootMotionMovementController::ResetMovement() {
    ActorMovementController::ResetMovement();
    // A zero direction is what makes apply_direction clear both inputs and Moving.
    set_TargetDirection(glm::vec3(0.0f));
}

void RootMotionMovementController::apply(std::string_view property) {
    if (property == "TargetPosition") {
        const glm::vec3 actor = object().position();
        // The zero vector stands for no target, and a target at the actor's own spot gives no
        // direction. From (1, 0, 1) to (4, 0, 5) the direction is (3, 0, 4), worked out once per
        // change of target.
        const bool somewhere = targetPosition != glm::vec3(0.0f) && targetPosition != actor;
        set_TargetDirection(somewhere ? targetPosition - actor : glm::vec3(0.0f));
    } else if (property == "TargetDirection") {
        apply_direction();
    } else if (property == "ForwardSpeed") {
        set_float("Input Z", forwardSpeed);
    } else if (property == "LateralSpeed") {
        set_float("Input X", lateralSpeed);
    } else if (property == "CanMove") {
        if (canMove) {
            // Switching movement off clears the animator but keeps targetDirection, so the actor
            // can take it up again here.
            apply_direction();
        } else {
            set_float("Input X", 0.0f);
            set_float("Input Z", 0.0f);
            set_bool("Moving", false);
        }
    } else if (property == "MovementState") {
        apply_movement_state();
    }
}

void RootMotionMovementController::apply_direction() {
    glm::vec3 direction = targetDirection;
    direction.y = 0.0f;
    // Normalising a zero length would divide by zero; (0, 5, 0) is caught because its height has
    // just been dropped.
    if (targetDirection == glm::vec3(0.0f) || glm::length(direction) == 0.0f) {
        // A straight up or down direction has no way to face on the ground either.
        set_float("Input X", 0.0f);
        set_float("Input Z", 0.0f);
        set_bool("Moving", false);
        return;
    }
    // Only the heading comes from the direction: (3, 0, 4) becomes (0.6, 0, 0.8), and its length
    // has no effect on the inputs.
    object().set_rotation(look_rotation(glm::normalize(direction)));
    set_float("Input X", lateralSpeed);
    set_float("Input Z", forwardSpeed);
    set_bool("Moving", true);
}

void RootMotionMovementController::apply_movement_state() {
    switch (movementState) {
        case triform::MovementState::None:
            set_bool("Moving", false);
            set_bool("Running", false);
            set_ForwardSpeed(0.0f);
            set_LateralSpeed(0.0f);
            break;
        case triform::MovementState::Walking:
            set_bool("Moving", true);
            set_bool("Running", false);
            // Going through the setter keeps the speed for later calls of apply_direction, besides
            // writing Input Z.
            set_ForwardSpeed(kWalkingForwardSpeed);
            set_LateralSpeed(0.0f);
            break;
        case triform::MovementState::Running:
            set_bool("Moving", true);
            set_bool("Running", true);
            set_ForwardSpeed(kRunningForwardSpeed);
            set_LateralSpeed(0.0f);
            break;
        case triform::MovementState::Stealth:
            // Stealth leaves the speeds and flags as they were.
            break;
    }
}

void RootMotionMovementController::set_float(const char* parameter, float value) {
    // Without an animator the parameter is dropped, while turning the actor still works.
    if (animator_) {
        animator_->set_float(parameter, value);
    }
}

void RootMotionMovementController::set_bool(const char* parameter, bool value) {
    if (animator_) {
        animator_->set_bool(parameter, value);
    }
}

}  // namespace triform
