/*
 * Passes velocities and forces from game code to a Bullet body that the scene's PhysicsWorld
 * manages. on_created finds the world, and enabling, disabling and destroying the component add it
 * to or remove it from that world; without a world those steps do nothing. While there is no
 * Bullet body, velocities are kept in the pending fields. The force methods let the world sync
 * first, so that they see a body added in the same frame.
 */
#include "platform/physics/rigid_body.h"

#include <glm/geometric.hpp>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_internals.h"

namespace triform {

using physics_detail::to_bt;
using physics_detail::to_glm;

// Defined here because the header only declares RigidBodyState, and the unique_ptr member needs
// the complete type to destroy it.
RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
    // The removal has to happen in the destructor's body, since state_ is freed right after it.
    if (state_ && world_ != nullptr) {
        world_->remove_body(*this);
    }
}

void RigidBody::reflect(TypeBuilder<RigidBody>& t) {
    t.field("mass", &RigidBody::mass)
        .field("useGravity", &RigidBody::use_gravity)
        .field("isKinematic", &RigidBody::is_kinematic)
        .field("drag", &RigidBody::drag)
        .field("angularDrag", &RigidBody::angular_drag)
        .field("freezeRotation", &RigidBody::freeze_rotation)
        .property("velocity", &RigidBody::velocity, &RigidBody::set_velocity)
        .property("angularVelocity", &RigidBody::angular_velocity,
                  &RigidBody::set_angular_velocity);
}

// Goes by the kinematic flag in the state, not by the is_kinematic field, which game code can
// change at any time.
bool RigidBody::simulated() const {
    return state_ && state_->in_world && !state_->kinematic && state_->body;
}

glm::vec3 RigidBody::velocity() const {
    if (state_ && state_->body) {
        return to_glm(state_->body->getLinearVelocity());
    }
    return pending_velocity_;
}

void RigidBody::set_velocity(glm::vec3 velocity) {
    pending_velocity_ = velocity;
    if (state_ && state_->body && !state_->kinematic) {
        state_->body->setLinearVelocity(to_bt(velocity));
        // Wakes a body that Bullet has put to sleep; asleep, it would not move with the new
        // velocity.
        state_->body->activate(true);
    }
}

glm::vec3 RigidBody::angular_velocity() const {
    if (state_ && state_->body) {
        return to_glm(state_->body->getAngularVelocity());
    }
    return pending_angular_velocity_;
}

void RigidBody::set_angular_velocity(glm::vec3 velocity) {
    pending_angular_velocity_ = velocity;
    if (state_ && state_->body && !state_->kinematic) {
        state_->body->setAngularVelocity(to_bt(velocity));
        state_->body->activate(true);
    }
}

void RigidBody::add_force(glm::vec3 force, ForceMode mode) {
    if (is_kinematic) {
        return;  // kinematic bodies are moved by game code only
    }
    if (world_ != nullptr && state_) {
        world_->sync_for_query();  // a body added this frame gets its Bullet body now
    }
    // A mass of 0 or less counts as 1, which keeps the division below defined.
    const float body_mass = mass > 0.0f ? mass : 1.0f;
    if (!simulated()) {
        // Not in the world yet: velocity changes still count, forces need a step to act on.
        if (mode == ForceMode::Impulse) {
            // An impulse of 10 on a mass of 2 adds 5; a velocity change of 10 adds 10 whatever the
            // mass.
            pending_velocity_ += force / body_mass;
        } else if (mode == ForceMode::VelocityChange) {
            pending_velocity_ += force;
        }
        return;
    }
    btRigidBody& body = *state_->body;
    body.activate(true);
    // Forces gather in Bullet until the next step, while the last two modes change the velocity at
    // once. Acceleration multiplies by the mass to cancel Bullet's division by it: 3 on a mass of
    // 2 is applied as a force of 6.
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(to_bt(force));
            break;
        case ForceMode::Acceleration:
            body.applyCentralForce(to_bt(force * body_mass));
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(to_bt(force));
            break;
        case ForceMode::VelocityChange:
            body.setLinearVelocity(body.getLinearVelocity() + to_bt(force));
            break;
    }
}

void RigidBody::add_explosion_force(float force, glm::vec3 centre, float radius,
                                    float upwards_modifier, ForceMode mode) {
    if (world_ != nullptr && state_) {
        world_->sync_for_query();
    }
    const glm::vec3 body_centre =
        simulated() ? to_glm(state_->body->getCenterOfMassPosition()) : object().position();
    const float distance = glm::length(body_centre - centre);
    if (radius > 0.0f && distance > radius) {
        return;
    }
    // With a radius of 10, a body 4 away gets 0.6 of the force, and one exactly at the radius gets
    // none.
    const float strength = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    // The lowered origin only tilts the push; distance and strength still use the real centre. A
    // body 2 to the side at the same height, with a modifier of 2, is pushed 45 degrees upwards.
    const glm::vec3 origin = centre - glm::vec3(0.0f, upwards_modifier, 0.0f);
    glm::vec3 direction = body_centre - origin;
    const float length = glm::length(direction);
    // A body sitting on the origin has no direction to normalise, so it is pushed straight up.
    direction = length > 1e-6f ? direction / length : glm::vec3(0.0f, 1.0f, 0.0f);
    add_force(direction * (force * strength), mode);
}

void RigidBody::on_created() {
    world_ = scene().system<PhysicsWorld>();
    if (world_ == nullptr) {
        log::error(
            "RigidBody on '{}': the scene has no physics world (install_physics was not "
            "called)",
            object().path());
    }
}

void RigidBody::on_enabled() {
    if (world_ != nullptr) {
        world_->add_body(*this);
    }
}

void RigidBody::on_disabled() {
    if (world_ != nullptr) {
        world_->remove_body(*this);
    }
}

void RigidBody::on_destroyed() {
    if (world_ != nullptr) {
        world_->remove_body(*this);
    }
}

}  // namespace triform
