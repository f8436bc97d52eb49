/*
 * Makes physics available to an engine: one function registers the component types by name, the
 * other adds a setup step that gives a scene its physics world.
 */
#include "platform/physics/physics_module.h"

#include "platform/core/engine.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/character_motor.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigid_body.h"

namespace triform {

void register_physics_types() {
    register_type<BoxCollider>("BoxCollider");
    register_type<SphereCollider>("SphereCollider");
    register_type<CapsuleCollider>("CapsuleCollider");
    register_type<MeshCollider>("MeshCollider");
    register_type<RigidBody>("RigidBody");
    register_type<CharacterController>("CharacterController");
    register_type<CharacterMotor>("CharacterMotor");
}

void install_physics(Engine& engine) {
    engine.add_scene_setup([](Scene& scene) {
        // A scene that already has a world keeps it, so installing twice does not give it a second
        // one.
        if (scene.system<PhysicsWorld>() == nullptr) {
            scene.add_system(std::make_unique<PhysicsWorld>());
        }
    });
}

}  // namespace triform
