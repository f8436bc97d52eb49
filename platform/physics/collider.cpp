/*
 * Ties a collider's life to the scene's physics world. Creation looks the world up, enabling
 * registers the collider, and disabling, destroying or deleting takes it out again. Removal may
 * therefore be asked for more than once; the world returns at once when the collider has no body
 * left.
 */
#include "platform/physics/collider.h"

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_internals.h"
#include "platform/physics/rigid_body.h"

namespace triform {

Collider::Collider() = default;

Collider::~Collider() {
    if (body_ && world_ != nullptr) {
        world_->remove_collider(*this);
    }
}

void Collider::set_trigger(bool trigger) {
    if (is_trigger == trigger) {
        return;
    }
    is_trigger = trigger;
    // An unregistered collider needs no rebuild: the flag is read when its Bullet object is built.
    if (body_ && world_ != nullptr) {
        world_->mark_dirty(object());
    }
}

void Collider::refresh_shape() {
    if (world_ != nullptr) {
        world_->refresh_collider(*this);
    }
}

bool Collider::in_world() const {
    return body_ != nullptr;
}

glm::vec3 Collider::velocity() const {
    if (!body_) {
        return glm::vec3(0.0f);
    }
    // A collider that shapes a rigid body has no motion of its own.
    if (body_->attached != nullptr) {
        return body_->attached->velocity();
    }
    return body_->velocity;
}

void Collider::on_created() {
    world_ = scene().system<PhysicsWorld>();
    if (world_ == nullptr) {
        log::error("{} on '{}': the scene has no physics world (install_physics was not called)",
                   type_name(), object().path());
    }
}

void Collider::on_enabled() {
    if (world_ != nullptr) {
        world_->add_collider(*this);
    }
}

void Collider::on_disabled() {
    if (world_ != nullptr) {
        world_->remove_collider(*this);
    }
}

void Collider::on_destroyed() {
    if (world_ != nullptr) {
        world_->remove_collider(*this);
    }
}

}  // namespace triform
