#pragma once
// The physics queries as the game calls them, addressed by scene.
#include <glm/vec3.hpp>
#include <limits>
#include <optional>
#include <vector>

#include "platform/physics/physics_world.h"

namespace triform {

class Scene;

namespace physics {

// The scene's physics world, or null (logged once) when physics is not installed.
PhysicsWorld* world_of(Scene& scene);

std::optional<RaycastHit> raycast(Scene& scene, const glm::vec3& origin, const glm::vec3& direction,
                                  float max_distance = std::numeric_limits<float>::infinity(),
                                  int layer_mask = kDefaultRaycastLayers,
                                  bool ignore_triggers = false);
std::vector<Collider*> overlap_sphere(Scene& scene, const glm::vec3& centre, float radius,
                                      int layer_mask = kAllLayers);

}  // namespace physics
}  // namespace triform
