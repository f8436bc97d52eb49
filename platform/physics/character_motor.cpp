/*
 * Turns input into one capsule move per physics step. A waiting jump is spent first, then gravity
 * acts on the stored vertical speed, the mover is moved and its returned flags are read back. The
 * grounded state found there decides whether the next step may jump. Without an active mover the
 * step leaves this state as it was.
 */
#include "platform/physics/character_motor.h"

#include "platform/core/scene_object.h"
#include "platform/physics/character_controller.h"

namespace triform {

void CharacterMotor::reflect(TypeBuilder<CharacterMotor>& t) {
    t.field("jump", &CharacterMotor::jump)
        .field("inputJump", &CharacterMotor::jump)
        .field("inputMoveDirection", &CharacterMotor::input_move_direction)
        .field("maxSpeed", &CharacterMotor::max_speed)
        .field("gravity", &CharacterMotor::gravity)
        .field("jumpSpeed", &CharacterMotor::jump_speed);
}

void CharacterMotor::on_created() {
    controller_ = object().get_component<CharacterController>();
}

CharacterController* CharacterMotor::controller() {
    if (!controller_) {
        controller_ = object().get_component<CharacterController>();
    }
    return controller_.get();
}

void CharacterMotor::on_physics_step() {
    CharacterController* mover = controller();
    if (mover == nullptr || !mover->is_active_and_enabled()) {
        return;
    }
    const float dt = time().delta_time();
    if (grounded_ && jump) {
        vertical_speed_ = jump_speed;
        grounded_ = false;
    }
    // Gravity acts on the ground too, which keeps the capsule pressed down. A jump at 8 with
    // gravity 20 and a 0.02 s step moves at 7.6.
    vertical_speed_ -= gravity * dt;
    glm::vec3 velocity = input_move_direction * max_speed;
    velocity.y = vertical_speed_;
    const int flags = mover->move(velocity * dt);
    grounded_ = (flags & CollidedBelow) != 0;
    if (grounded_ && vertical_speed_ < 0.0f) {
        vertical_speed_ = 0.0f;
    }
    if ((flags & CollidedAbove) != 0 && vertical_speed_ > 0.0f) {
        vertical_speed_ = 0.0f;  // bumped the head
    }
}

}  // namespace triform
