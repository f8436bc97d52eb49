#pragma once
// The capsule mover that the joysticks drive. The capsule stands upright along world y
// whatever the object's rotation. move() slides the object along walls and ground with
// convex sweeps; it has no gravity of its own (see CharacterMotor). It is also a collider
// (non-trigger) that other colliders and ray casts see. The capsule sits at the object's
// position plus `center` (scaled, not turned).
#include <glm/vec3.hpp>

#include "platform/physics/collider.h"

namespace triform {

// Which sides of the capsule touched something during the last move (bit flags).
enum CollisionFlags : int {
    CollidedNone = 0,
    CollidedSides = 1,
    CollidedAbove = 2,
    CollidedBelow = 4,
};

class CharacterController : public Collider {
  public:
    CharacterController();

    float radius = 0.5f;
    float height = 2.0f;
    float step_offset = 0.3f;   // kept for scenes; steps are climbed by sliding over them
    float slope_limit = 45.0f;  // degrees: surfaces up to this steep count as ground
    float skin_width = 0.01f;

    static void reflect(TypeBuilder<CharacterController>& t);
    bool build_shape(ColliderBody& body, const glm::vec3& scale) const override;

    // Moves by `displacement` (world space) with collision; returns the collision flags.
    int move(glm::vec3 displacement);
    int collision_flags() const { return flags_; }
    bool is_grounded() const { return (flags_ & CollidedBelow) != 0; }
    // The velocity of the last move (displacement actually travelled / step time).
    glm::vec3 move_velocity() const { return move_velocity_; }

  private:
    int flags_ = CollidedNone;
    glm::vec3 move_velocity_{0.0f};
};

}  // namespace triform
