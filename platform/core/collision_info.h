#pragma once
// What a collision or trigger notification carries to the behaviours on both objects.
#include <glm/vec3.hpp>

#include "platform/core/object_ref.h"

namespace triform {

struct CollisionInfo {
    ObjectRef other;                      // the other object
    Component* other_collider = nullptr;  // the other object's collider (valid during the call)
    glm::vec3 point{0.0f};                // a contact point in world space (collisions only)
    glm::vec3 normal{0.0f};               // contact normal pointing towards this object
    glm::vec3 relative_velocity{0.0f};
};

}  // namespace triform
