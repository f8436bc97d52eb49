/*
 * Forwards queries to the physics world of the given scene and gives an empty answer when it has
 * none, so callers need no check of their own.
 */
#include "platform/physics/physics_queries.h"

#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace triform::physics {

PhysicsWorld* world_of(Scene& scene) {
    PhysicsWorld* world = scene.system<PhysicsWorld>();
    if (world == nullptr) {
        // The flag is shared by the whole program, not kept per scene: a second scene without a
        // world logs nothing more, and frequent queries do not flood the log.
        static bool reported = false;
        if (!reported) {
            reported = true;
            log::error("Scene '{}' has no physics world; physics queries find nothing",
                       scene.name());
        }
    }
    return world;
}

std::optional<RaycastHit> raycast(Scene& scene, const glm::vec3& origin, const glm::vec3& direction,
                                  float max_distance, int layer_mask, bool ignore_triggers) {
    PhysicsWorld* world = world_of(scene);
    if (world == nullptr) {
        return std::nullopt;
    }
    return world->raycast(origin, direction, max_distance, layer_mask, ignore_triggers);
}

std::vector<Collider*> overlap_sphere(Scene& scene, const glm::vec3& centre, float radius,
                                      int layer_mask) {
    PhysicsWorld* world = world_of(scene);
    if (world == nullptr) {
        return {};
    }
    return world->overlap_sphere(centre, radius, layer_mask);
}

}  // namespace triform::physics
